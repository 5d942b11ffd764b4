/*
 * Edits one UTF-8 string at a byte-offset caret and mirrors it into a Text element. A click calls
 * Focus, which puts this field into the static _focused; from then on Update turns each frame's
 * typed text and edit keys into changes of _value, until EndEdit clears that pointer. Caret steps
 * and erasures go by whole characters, not bytes. Refresh rebuilds the shown string from the
 * value, the caret and the focus.
 */
#include "engine/sdl/text_input.h"

#include "engine/runtime/clock.h"
#include "engine/runtime/object.h"
#include "engine/sdl/input.h"

namespace Engine {
namespace {

bool IsContinuation(char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx: 0xA9, the second byte of é, masks to 0x80,
    // while 'A' (0x41) masks to 0x40.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    for (char c : text) count += IsContinuation(c) ? 0 : 1;
    return count;
}

std::size_t PreviousCharacter(const std::string& text, std::size_t at) {
    if (at == 0) return 0;
    do --at;
    while (at > 0 && IsContinuation(text[at]));
    return at;
}

std::size_t NextCharacter(const std::string& text, std::size_t at) {
    if (at >= text.size()) return text.size();
    do ++at;
    while (at < text.size() && IsContinuation(text[at]));
    return at;
}

}  // namespace

TextInput::~TextInput() {
    if (_focused == this) _focused = nullptr;
}

void TextInput::SetValue(std::string value) {
    _value = std::move(value);
    if (_characterLimit > 0) {
        std::size_t at = 0;
        // Walks at most the limit in characters, so the cut falls between characters: with a limit
        // of 2, "aéb" is cut at byte 3, after the two-byte é.
        for (int i = 0; i < _characterLimit && at < _value.size(); ++i) at = NextCharacter(_value, at);
        _value.resize(at);
    }
    _caret = _value.size();
    Refresh();
}

void TextInput::Focus() {
    if (!IsInteractable() || _focused == this) return;
    // The old field ends while it still owns _focused, because EndEdit does nothing for a field
    // that is not focused. Its StopTextInput also has to come before the StartTextInput below.
    if (_focused) _focused->EndEdit();
    _focused = this;
    _caret = _value.size();
    InputState::StartTextInput();
    Refresh();
}

void TextInput::EndEdit() {
    if (_focused != this) return;
    // Cleared before the handlers run, so a handler that calls EndEdit again returns at once, and
    // Refresh shows the text without a caret.
    _focused = nullptr;
    InputState::StopTextInput();
    Refresh();
    _onEndEdit.Raise(_value);
}

void TextInput::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    _pressFrame = Clock::FrameCount();
}

void TextInput::OnEnable() {
    Selectable::OnEnable();
    Refresh();
}

void TextInput::OnDisable() {
    Selectable::OnDisable();
    EndEdit();
}

bool TextInput::Insert(const std::string& typed) {
    std::size_t room = typed.size();
    if (_characterLimit > 0) {
        const std::size_t have = CharacterCount(_value);
        // A value already at or over the limit gives 0 instead of an unsigned wrap-around. With
        // limit 5 and 3 characters present, 2 are allowed, so typing "héy" inserts the 3 bytes of
        // "hé".
        std::size_t allowed = have >= static_cast<std::size_t>(_characterLimit) ? 0 : _characterLimit - have;
        room = 0;
        while (room < typed.size() && allowed > 0) {
            room = NextCharacter(typed, room);
            --allowed;
        }
    }
    if (room == 0) return false;
    _value.insert(_caret, typed, 0, room);
    _caret += room;
    return true;
}

void TextInput::Update() {
    if (_focused != this) return;
    // A press anywhere that does not land on this field ends the edit.
    // (The canvas routed this frame's presses before this Update, so a press on the field is already known.)
    const InputState& input = InputState::Of(*this);
    for (const PointerInput& pointer : input.PointerEvents())
        if (pointer.Phase == PointerPhase::Down && _pressFrame != Clock::FrameCount()) {
            EndEdit();
            return;
        }
    bool changed = !input.TypedText().empty() && Insert(input.TypedText());
    for (EditKey key : input.EditKeys()) {
        switch (key) {
            case EditKey::Backspace:
                if (_caret > 0) {
                    const std::size_t from = PreviousCharacter(_value, _caret);
                    _value.erase(from, _caret - from);
                    _caret = from;
                    changed = true;
                }
                break;
            case EditKey::Delete:
                if (_caret < _value.size()) {
                    _value.erase(_caret, NextCharacter(_value, _caret) - _caret);
                    changed = true;
                }
                break;
            case EditKey::Left:
                _caret = PreviousCharacter(_value, _caret);
                break;
            case EditKey::Right:
                _caret = NextCharacter(_value, _caret);
                break;
            case EditKey::Home:
                _caret = 0;
                break;
            case EditKey::End:
                _caret = _value.size();
                break;
            case EditKey::Return:
                if (changed) _onValueChanged.Raise(_value);
                EndEdit();
                return;
        }
    }
    if (changed) _onValueChanged.Raise(_value);
    Refresh();
}

void TextInput::Refresh() {
    const bool focused = _focused == this;
    if (_placeholder) _placeholder->SetActive(_value.empty() && !focused);
    if (!_text) return;
    if (!focused) {
        _text->SetText(_value);
        return;
    }
    // The caret blinks twice a second.
    const bool caretShown = static_cast<long long>(Clock::RealTimeSinceStartup() * 2) % 2 == 0;
    // The caret mark goes into a copy, so it does not become part of _value. At 3.2 s the doubled
    // time truncates to 6 and the bar shows; at 3.6 s it is 7 and a space takes its place.
    std::string shown = _value;
    shown.insert(_caret, 1, caretShown ? '|' : ' ');
    _text->SetText(std::move(shown));
}

}  // namespace Engine
