#pragma once
// TextInput: a one-line (or wrapped) editable text. A tap focuses it and opens the platform's text entry
// (the on-screen keyboard on phones); typed text is inserted at the caret; Return or a tap elsewhere ends
// the edit (OnEndEdit). CharacterLimit counts characters, 0 = none. The placeholder object is shown while
// the text is empty and the field is not focused.
#include <cstdint>
#include <string>

#include "engine/runtime/event.h"
#include "engine/sdl/selectable.h"
#include "engine/sdl/text.h"

namespace Engine {

class TextInput : public Selectable {
  public:
    ~TextInput() override;

    const std::string& Value() const { return _value; }
    // Sets the text (cut to the limit) without raising OnValueChanged.
    void SetValue(std::string value);
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit) { _characterLimit = limit; }

    // The element that shows the text; rich-text tags are shown as typed.
    void SetTextElement(Text* text) {
        _text = text;
        if (_text) _text->SetRichText(false);
        Refresh();
    }
    void SetPlaceholder(Object* placeholder) { _placeholder = placeholder; }

    bool IsFocused() const { return _focused == this; }
    void Focus();
    void EndEdit();

    Event<const std::string&>& OnValueChanged() { return _onValueChanged; }
    Event<const std::string&>& OnEndEdit() { return _onEndEdit; }

    static TextInput* Focused() { return _focused; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent&) override { Focus(); }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Refresh();
    bool Insert(const std::string& typed);

    std::string _value;
    std::size_t _caret = 0;  // byte offset
    int _characterLimit = 0;
    std::int64_t _pressFrame = -1;
    Text* _text = nullptr;
    Object* _placeholder = nullptr;
    Event<const std::string&> _onValueChanged;
    Event<const std::string&> _onEndEdit;
    static inline TextInput* _focused = nullptr;
};

}  // namespace Engine
