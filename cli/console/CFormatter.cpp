#include "cli/console/CFormatter.h"

#include "cli/console/InstallPaths.h"

namespace {

bool breaks(char c) { return c == ' ' || c == '\n'; }

} // namespace

std::string CFormatter::getWord(const std::string& text, unsigned int position) {
    if (position >= text.size() || breaks(text[position]))
        return "";
    std::string::size_type start = position;
    while (start > 0 && !breaks(text[start - 1]))
        --start;
    std::string::size_type end = position;
    while (end < text.size() && !breaks(text[end]))
        ++end;
    return text.substr(start, end - start);
}

std::string CFormatter::format(const std::string& text, const std::string& prefix, unsigned int width) {
    std::string t = text;
    if (VEKCLI::runsFromInstallFile())
        t += ' ';
    if (t.empty())
        return prefix;
    const std::string indentation(prefix.size(), ' ');
    std::string result;
    std::string line = prefix;
    auto full = [&]() { return !line.empty() && line.size() % width == 0; };
    auto newLine = [&](const std::string& start) {
        result += line + "\n";
        line = start;
    };
    for (std::string::size_type i = 0; i < t.size(); ++i) {
        if (t[i] == '\n') {
            newLine(indentation);
            continue;
        }
        if (i > 0 && full() && t[i] != ' ') {
            if (t[i - 1] == ' ') {
                newLine(indentation);
            } else {
                const std::string word = getWord(t, static_cast<unsigned int>(i));
                if (prefix.size() + word.size() > width) {
                    newLine(indentation);  // fits on no line: cut at the width
                } else {
                    // Take the word's start and the blank before it off the line.
                    for (std::string::size_type j = i; j > 1 && !line.empty();) {
                        --j;
                        line.erase(line.size() - 1);
                        if (breaks(t[j]))
                            break;
                    }
                    newLine(indentation + word);
                    while (i < t.size() && !breaks(t[i]))
                        ++i;
                    if (i == t.size())
                        break;
                }
            }
        }
        if (full() && t[i] == ' ')
            continue;
        if (t[i] == '\n')
            newLine(indentation);
        else
            line += t[i];
    }
    return result + line;
}

void CFormatter::ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty())
        return;
    for (std::string::size_type at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}
