#include "TFormLayout.h"

#include <cctype>
#include <charconv>
#include <sstream>

#include "Exception.h"

namespace {

// Without a resource the caller adds the place itself.
[[noreturn]] void Fail(const String &resource, int line, const String &what)
{
    throw Exception(resource.empty() ? what : resource + ":" + std::to_string(line) + ": " + what);
}

String Trim(const String &s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == String::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

bool IsIdentifier(const String &s)
{
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

String Unquote(const String &resource, int line, const String &raw)
{
    String out;
    for (std::size_t i = 1; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '"') {
            if (i + 1 != raw.size()) Fail(resource, line, "text after the closing quote");
            return out;
        }
        if (c == '\\') {
            if (++i == raw.size()) break;
            if (raw[i] != '"' && raw[i] != '\\') Fail(resource, line, "unknown escape in quoted text");
        }
        out += raw[i];
    }
    Fail(resource, line, "missing closing quote");
}

} // namespace

TFormLayout::TNode TFormLayout::Parse(const String &Resource, const String &Text)
{
    std::vector<TNode> stack;
    TNode root;
    bool haveRoot = false;
    std::istringstream in(Text);
    String raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        const String text = Trim(raw);
        if (text.empty() || text[0] == '#') continue;
        if (text.rfind("object ", 0) == 0) {
            const String decl = Trim(text.substr(7));
            const auto colon = decl.find(':');
            if (colon == String::npos) Fail(Resource, line, "expected 'object Name: Kind'");
            TNode node;
            node.Name = Trim(decl.substr(0, colon));
            node.Kind = Trim(decl.substr(colon + 1));
            node.Line = line;
            if (!IsIdentifier(node.Name) || !IsIdentifier(node.Kind))
                Fail(Resource, line, "expected 'object Name: Kind'");
            if (stack.empty() && haveRoot) Fail(Resource, line, "a second top-level object");
            stack.push_back(std::move(node));
            continue;
        }
        if (text == "end") {
            if (stack.empty()) Fail(Resource, line, "'end' without 'object'");
            TNode done = std::move(stack.back());
            stack.pop_back();
            if (stack.empty()) {
                root = std::move(done);
                haveRoot = true;
            } else {
                stack.back().Children.push_back(std::move(done));
            }
            continue;
        }
        const auto eq = text.find('=');
        if (eq == String::npos || stack.empty())
            Fail(Resource, line, "expected 'Name = Value' inside an object");
        TItem item;
        item.Name = Trim(text.substr(0, eq));
        item.Value = Trim(text.substr(eq + 1));
        item.Line = line;
        if (!IsIdentifier(item.Name)) Fail(Resource, line, "bad property name '" + item.Name + "'");
        if (item.Value.empty()) Fail(Resource, line, "missing value for " + item.Name);
        if (item.Value[0] == '"') item.Value = Unquote(Resource, line, item.Value);
        stack.back().Items.push_back(std::move(item));
    }
    if (!stack.empty()) Fail(Resource, stack.back().Line, "object '" + stack.back().Name + "' has no 'end'");
    if (!haveRoot) Fail(Resource, line, "no object");
    return root;
}

int TFormLayout::IntValue(const String &Resource, const TItem &Item)
{
    int value = 0;
    const char *first = Item.Value.data();
    const char *last = first + Item.Value.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last)
        Fail(Resource, Item.Line, Item.Name + " needs a whole number, not '" + Item.Value + "'");
    return value;
}

bool TFormLayout::BoolValue(const String &Resource, const TItem &Item)
{
    if (Item.Value == "true") return true;
    if (Item.Value == "false") return false;
    Fail(Resource, Item.Line, Item.Name + " needs true or false, not '" + Item.Value + "'");
}

std::vector<String> TFormLayout::ListValue(const String &Resource, const TItem &Item)
{
    const String &v = Item.Value;
    if (v.size() < 2 || v.front() != '[' || v.back() != ']')
        Fail(Resource, Item.Line, Item.Name + " needs a [list]");
    std::vector<String> out;
    std::istringstream in(v.substr(1, v.size() - 2));
    String part;
    while (std::getline(in, part, ',')) {
        part = Trim(part);
        if (part.empty()) continue;
        if (!IsIdentifier(part)) Fail(Resource, Item.Line, "bad list entry '" + part + "'");
        out.push_back(part);
    }
    return out;
}
