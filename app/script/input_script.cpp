/*
 * Turns script text into an ordered list of steps, or into one error that gathers the faults
 * found. The text is taken line by line: each line is cut into words, the words become a step, and
 * the step's time is checked against the last accepted one. Helpers report a bad word or line
 * through their return value, and the line loop puts the origin and line number before it. Reading
 * a file only loads its bytes and hands them to the same parser.
 */
#include "app/script/input_script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

namespace Maivor::App {

namespace {

// One line cut into words; a word in double quotes may hold blanks, \" and \\.
struct Words {
    std::vector<std::string> List;
    std::vector<std::size_t> Ends;  // where each word ends in the line, for "the rest of the line"
    // When this is set, List and Ends hold only the words before the fault, so it must be checked
    // first.
    std::string Error;
};

// The carriage return counts as a blank, so a line ending in CR LF, cut at the LF, leaves no stray
// character on its last word.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

Words Split(std::string_view line) {
    Words words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // Here i already points past the backslash. A backslash before any other character
                // stands for itself: "a\"b" gives a"b, while "a\b" keeps its backslash.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                    continue;
                }
                word += c;
            }
            if (!closed) {
                words.Error = "a quoted name is not closed";
                return words;
            }
            // Without this check, "Main"x would pass as two words with no blank between them.
            if (i < line.size() && !IsBlank(line[i])) {
                words.Error = "a blank must follow the closing quote";
                return words;
            }
        } else {
            while (i < line.size() && !IsBlank(line[i])) word += line[i++];
        }
        // An empty pair of quotes is pushed too, as an empty word, so the word count alone does
        // not prove that a name was given.
        words.List.push_back(std::move(word));
        words.Ends.push_back(i);
    }
    return words;
}

std::optional<double> ParseSeconds(const std::string& word) {
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up, so 2.5s is refused. from_chars also reads inf and nan, which
    // the finite check turns away.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

std::optional<int> ParseCell(const std::string& word) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value < 0) return std::nullopt;
    return value;
}

// The rest of the line after word `index`, without the blanks around it; one quoted word is unquoted.
std::string RestOfLine(std::string_view line, const Words& words, std::size_t index) {
    // The index must be at least 1, since the text starts where the word before it ends. With "Red
    // Fox" as the last word the unquoted word is returned, and "" gives an empty text; with Red
    // Fox unquoted there are two words, so the raw slice is used and both inner blanks survive.
    if (index + 1 == words.List.size() && line.substr(words.Ends[index - 1]).find('"') != std::string::npos)
        return words.List[index];
    std::string_view rest = line.substr(words.Ends[index - 1]);
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
    return std::string(rest);
}

// One step, or the reason the line is not one.
Base::Result<ScriptStep> ParseStep(std::string_view line, int number) {
    const Words words = Split(line);
    if (!words.Error.empty()) return Base::Fail(words.Error);
    std::vector<std::string> w = words.List;
    ScriptStep step;
    step.Line = number;
    const std::optional<double> seconds = ParseSeconds(w[0]);
    if (!seconds) return Base::Fail("'" + w[0] + "' is not a time in seconds (0 or more, like 2.5)");
    step.Seconds = *seconds;
    if (w.size() < 2) return Base::Fail("an act must follow the time: press, type, tap, key back or shake");
    if (w[1] == "always") {
        if (w.size() < 3 || w[2] != "press")
            return Base::Fail("always goes with press: always press \"WINDOW NAME\" HANDLER [ARGUMENT]");
        step.Standing = true;
        // With the word "always" removed, a standing press has the same positions and counts as a
        // plain one. Only w is shortened, so indexes into words no longer match it, and the
        // reference to w[1] is taken after the erase because erasing invalidates it.
        w.erase(w.begin() + 1);
    }
    const std::string& act = w[1];
    if (act == "press") {
        if (w.size() < 4 || w.size() > 5) return Base::Fail("press needs \"WINDOW NAME\" HANDLER [ARGUMENT]");
        step.Kind = ScriptStepKind::Press;
        step.Window = w[2];
        step.Handler = w[3];
        if (w.size() == 5) step.Argument = w[4];
    } else if (act == "type") {
        if (w.size() < 5) return Base::Fail("type needs \"WINDOW NAME\" FIELD TEXT");
        step.Kind = ScriptStepKind::Type;
        step.Window = w[2];
        step.Handler = w[3];
        // Index 4 fits words as well as w here, since "always" is accepted only before press.
        // Split has already run over the text, so a word in it that opens with a quote must also
        // close it.
        step.Argument = RestOfLine(line, words, 4);
    } else if (act == "tap") {
        if (w.size() != 4) return Base::Fail("tap needs the cell's column and row: tap X Y");
        const auto x = ParseCell(w[2]);
        const auto y = ParseCell(w[3]);
        if (!x || !y) return Base::Fail("tap needs two whole numbers 0 or more: tap X Y");
        step.Kind = ScriptStepKind::Tap;
        step.X = *x;
        step.Y = *y;
    } else if (act == "key") {
        if (w.size() != 3 || w[2] != "back") return Base::Fail("the only key is the back key: key back");
        step.Kind = ScriptStepKind::BackKey;
    } else if (act == "shake") {
        if (w.size() != 2) return Base::Fail("shake takes nothing after it");
        step.Kind = ScriptStepKind::Shake;
    } else {
        return Base::Fail("unknown act '" + act + "': press, type, tap, key back or shake");
    }
    if ((step.Kind == ScriptStepKind::Press || step.Kind == ScriptStepKind::Type) &&
        (step.Window.empty() || step.Handler.empty()))
        return Base::Fail("the window and the handler or field need names");
    return step;
}

}  // namespace

Base::Result<InputScript> ParseInputScript(std::string_view text, std::string_view origin) {
    InputScript script;
    std::string faults;
    int number = 0;
    double lastSeconds = 0;
    std::size_t start = 0;
    // The bound is inclusive so that a last line without a line break is read. Text ending in a
    // break gives one more empty line, which is skipped, and then start passes the size and the
    // loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so the number matches the line in
        // the file.
        ++number;
        std::size_t first = 0;
        while (first < line.size() && IsBlank(line[first])) ++first;
        if (first == line.size() || line[first] == '#') continue;
        Base::Result<ScriptStep> step = ParseStep(line, number);
        if (!step) {
            faults += std::string(origin) + " line " + std::to_string(number) + ": " + step.Error() + "\n";
            continue;
        }
        // Equal times are allowed, and standing lines take part in the order too. A refused line
        // leaves lastSeconds alone: after times 5 and 3, a line at 4 is still compared with 5 and
        // refused as well.
        if (step->Seconds < lastSeconds) {
            std::ostringstream was;
            was << lastSeconds;
            faults += std::string(origin) + " line " + std::to_string(number) +
                      ": the time goes backwards (the line before is at " + was.str() + " s)\n";
            continue;
        }
        lastSeconds = step->Seconds;
        script.Steps.push_back(std::move(*step));
    }
    // One fault is enough to withhold the whole script; the pop removes the last line break of the
    // list.
    if (!faults.empty()) {
        faults.pop_back();
        return Base::Fail(std::move(faults));
    }
    return script;
}

Base::Result<InputScript> ReadInputScript(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Base::Fail("the script " + file + " cannot be read: check the path after --script");
    std::stringstream text;
    // An empty file puts only the text stream into a failed state, so it parses as a script
    // without steps.
    text << in.rdbuf();
    if (in.bad()) return Base::Fail("the script " + file + " cannot be read to its end");
    return ParseInputScript(text.str(), file);
}

// Rebuilt from the parsed fields, so the script's own spacing and quotes are not kept: an argument
// written in quotes is shown without them.
std::string DescribeStep(const ScriptStep& step) {
    std::ostringstream out;
    out << "line " << step.Line << " (" << step.Seconds << ' ';
    switch (step.Kind) {
        case ScriptStepKind::Press:
            out << (step.Standing ? "always press \"" : "press \"") << step.Window << "\" " << step.Handler;
            if (!step.Argument.empty()) out << ' ' << step.Argument;
            break;
        case ScriptStepKind::Type:
            out << "type \"" << step.Window << "\" " << step.Handler << ' ' << step.Argument;
            break;
        case ScriptStepKind::Tap:
            out << "tap " << step.X << ' ' << step.Y;
            break;
        case ScriptStepKind::BackKey:
            out << "key back";
            break;
        case ScriptStepKind::Shake:
            out << "shake";
            break;
    }
    out << ')';
    return out.str();
}

}  // namespace Maivor::App
