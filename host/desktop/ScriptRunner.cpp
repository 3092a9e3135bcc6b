/*
 * Reads a script one line at a time and turns each line into calls on the Simulator, so input,
 * waiting and output happen in script order. A line is split into words, the words after the
 * command are also tried as numbers, and a chain of comparisons on the first word checks the
 * arguments before it acts. The first line that fails ends the run with its number, the reason and
 * its text in the result. A run that reaches the end of the script, or whose simulator has ended,
 * returns the result as it was initialised, which means success.
 */
#include "host/desktop/ScriptRunner.h"

#include <limits>
#include <map>
#include <sstream>
#include <vector>

#include "Classes/platform/HostNatives.h"
#include "host/desktop/Simulator.h"

namespace desktop {

namespace {

// Seconds of app time, not wall time, since runUntil measures its timeout on the app's clock.
constexpr double kDefaultWaitForTimeout = 60;

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The whole word has to be a number: the peek for end of input turns down "12px", where the
// extraction alone would accept 12.
bool number(const std::string& text, double& out) {
    std::istringstream in(text);
    in >> out;
    return in && in.peek() == std::char_traits<char>::eof();
}

// The text after the command word, as written (for `type` and `push`).
std::string restOf(const std::string& line, const std::string& command) {
    // The command is the line's first word, so the first match is the command itself even when the
    // text repeats it. For "  type  a b" the result is "a b": blanks before the text go, those
    // inside and after it stay.
    auto at = line.find(command);
    std::string rest = line.substr(at + command.size());
    auto first = rest.find_first_not_of(" \t");
    return first == std::string::npos ? "" : rest.substr(first);
}

}  // namespace

ScriptResult runScript(std::istream& script, Simulator& sim) {
    ScriptResult result;
    std::string raw;
    int lineNo = 0;
    // Captures by reference, so it reports the line being run at the time of the call. It returns
    // the result so that a branch can leave with `return fail(...)`.
    auto fail = [&](const std::string& why) {
        result.ok = false;
        result.line = lineNo;
        result.message = "line " + std::to_string(lineNo) + ": " + why + ": " + raw;
        return result;
    };
    while (std::getline(script, raw)) {
        // Counted before blank and comment lines are skipped, so that the number in a message
        // matches the script file.
        ++lineNo;
        std::vector<std::string> w = words(raw);
        if (w.empty() || w[0][0] == '#') continue;
        // `type` and `push` take the rest of the line as written, "#" included.
        if (w[0] != "type" && w[0] != "push") {
            // Cuts a trailing comment: "tap 10 20 # ok" becomes three words. The cut is made at
            // the first "#" even inside a word, so a file name given to `shot` or `tree` cannot
            // contain one.
            w = words(raw.substr(0, raw.find('#')));
            if (w.empty()) continue;
        }
        const std::string& cmd = w[0];
        // n[i] belongs to w[i + 1]. Words that are not numbers become NaN instead of failing here,
        // because commands such as `wait-for` and `shot` take names; a branch that needs numbers
        // asks numbersOk first.
        std::vector<double> n;
        for (std::size_t i = 1; i < w.size(); ++i) {
            double v = 0;
            n.push_back(number(w[i], v) ? v : std::numeric_limits<double>::quiet_NaN());
        }
        auto numbersOk = [&](std::size_t from, std::size_t count) {
            if (n.size() < from + count) return false;
            for (std::size_t i = from; i < from + count; ++i) {
                // Only NaN differs from itself, so this finds the words that did not parse.
                if (n[i] != n[i]) return false;
            }
            return true;
        };
        std::string error;
        if (cmd == "wait") {
            if (w.size() != 2 || !numbersOk(0, 1) || n[0] < 0) return fail("expected: wait SECONDS");
            sim.runFor(n[0]);
        } else if (cmd == "wait-for") {
            if (w.size() < 3 || w.size() > 4 || (w[1] != "scene" && w[1] != "node"))
                return fail("expected: wait-for scene|node CLASS [TIMEOUT]");
            double timeout = kDefaultWaitForTimeout;
            // The timeout is the fourth word, w[3], and therefore n[2]. It is assigned inside the
            // condition, after numbersOk has ruled out NaN.
            if (w.size() == 4 && (!numbersOk(2, 1) || (timeout = n[2]) < 0)) return fail("bad timeout");
            const std::string cls = w[2];
            bool scene = w[1] == "scene";
            bool found = sim.runUntil(
                [&] { return scene ? sim.runningSceneClass() == cls : sim.hasVisibleNode(cls); }, timeout);
            if (!found) return fail("timed out after " + w[w.size() == 4 ? 3 : 2] + " waiting for " + w[1] + " " + cls);
        } else if (cmd == "tap") {
            if (w.size() != 3 || !numbersOk(0, 2)) return fail("expected: tap X Y");
            sim.tap(stage::Point(static_cast<float>(n[0]), static_cast<float>(n[1])));
        } else if (cmd == "press") {
            if (w.size() != 3 || !numbersOk(0, 2)) return fail("expected: press X Y");
            if (!sim.press(stage::Point(static_cast<float>(n[0]), static_cast<float>(n[1])), error)) return fail(error);
        } else if (cmd == "release") {
            if (w.size() != 1) return fail("expected: release");
            if (!sim.release(error)) return fail(error);
        } else if (cmd == "drag") {
            // From four to six numbers, and all those given must parse. "drag 0 0 100 0 1 20" has
            // seven words, so n[4] = 1 is the seconds and n[5] = 20 the steps; left out, they are
            // 0.5 and 10.
            if (w.size() < 5 || w.size() > 7 || !numbersOk(0, w.size() - 1))
                return fail("expected: drag X1 Y1 X2 Y2 [SECONDS] [STEPS]");
            double seconds = w.size() >= 6 ? n[4] : 0.5;
            int steps = w.size() == 7 ? static_cast<int>(n[5]) : 10;
            sim.drag(stage::Point(float(n[0]), float(n[1])), stage::Point(float(n[2]), float(n[3])), seconds, steps);
        } else if (cmd == "key") {
            static const std::map<std::string, int> kKeys = {
                {"back", HostNatives::kKeyBack},          {"menu", HostNatives::kKeyMenu},
                {"up", HostNatives::kKeyDpadUp},          {"down", HostNatives::kKeyDpadDown},
                {"left", HostNatives::kKeyDpadLeft},      {"right", HostNatives::kKeyDpadRight},
                {"enter", HostNatives::kKeyEnter}};
            // A wrong number of words gives the end iterator as an unknown name does, so both
            // reach the same usage message.
            const auto named = w.size() == 2 ? kKeys.find(w[1]) : kKeys.end();
            // Has no entry in the key table because it edits the focused edit box directly instead
            // of sending a key code, and so it can fail.
            if (w.size() == 2 && w[1] == "backspace") {
                if (!sim.backspace(error)) return fail(error);
            } else if (named == kKeys.end()) {
                return fail("expected: key back|menu|up|down|left|right|enter|backspace");
            } else {
                sim.key(named->second);
            }
        } else if (cmd == "type") {
            // Takes the raw line, since the split words would lose the spacing and anything after
            // a "#".
            if (!sim.type(restOf(raw, "type"), error)) return fail(error);
        } else if (cmd == "push") {
            sim.push(restOf(raw, "push"));
        } else if (cmd == "alert-answer") {
            if (w.size() != 2 || !numbersOk(0, 1)) return fail("expected: alert-answer INDEX");
            if (!sim.alertAnswer(static_cast<int>(n[0]), error)) return fail(error);
        } else if (cmd == "shot") {
            if (w.size() != 2) return fail("expected: shot FILE.png");
            if (!sim.shot(w[1], error)) return fail(error);
        } else if (cmd == "layout") {
            if (w.size() != 2) return fail("expected: layout FILE.xml");
            if (!sim.layout(w[1], error)) return fail(error);
        } else if (cmd == "tree") {
            if (w.size() != 2) return fail("expected: tree FILE.json");
            if (!sim.tree(w[1], error)) return fail(error);
        } else {
            return fail("unknown command " + cmd);
        }
        // The app may have quit or a stop signal arrived during the command; the remaining lines
        // are then left unrun and this is not counted as a failure.
        if (sim.ended()) break;
    }
    return result;
}

}  // namespace desktop
