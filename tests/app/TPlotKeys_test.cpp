// The one key table against what tells of it: the key list F1 shows, the
// README's key tables and the keys the monkey presses.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "MonkeyKeys.h"
#include "TPlotKeys.h"

namespace {

std::set<std::string> TableKeys()
{
    std::set<std::string> keys;
    for (const TPlotKeys::TEntry &entry : TPlotKeys::Table())
        keys.insert(entry.Keys.begin(), entry.Keys.end());
    return keys;
}

// The backticked keys of every row of the README's key tables whose first
// cell begins with a key; rows such as "mouse wheel" name no key.
std::set<std::string> ReadmeKeys()
{
    std::ifstream file(TARNELL_SOURCE_DIR "/README.md");
    EXPECT_TRUE(file) << "cannot read " TARNELL_SOURCE_DIR "/README.md";
    std::set<std::string> keys;
    std::string line;
    bool inKeyTable = false;
    while (std::getline(file, line)) {
        if (line.rfind("| Key |", 0) == 0) inKeyTable = true;
        if (line.rfind("|", 0) != 0) inKeyTable = false;
        if (!inKeyTable || line.rfind("| `", 0) != 0) continue;
        const std::string cell = line.substr(1, line.find('|', 1) - 1);
        for (std::size_t at = cell.find('`'); at != std::string::npos; at = cell.find('`', at)) {
            const std::size_t end = cell.find('`', at + 1);
            const std::string key = cell.substr(at + 1, end - at - 1);
            // "with `Shift`" says what a modifier does, not a key of its own.
            if (key != "Shift") keys.insert(key);
            at = end + 1;
        }
    }
    return keys;
}

std::string Listed(const std::set<std::string> &Keys)
{
    std::string text;
    for (const std::string &key : Keys)
        text += " '" + key + "'";
    return text;
}

TEST(PlotKeys, EveryKeyIsInOneEntryAndEveryEntryActsOrOnlyTells)
{
    std::set<std::string> seen;
    for (const TPlotKeys::TEntry &entry : TPlotKeys::Table()) {
        EXPECT_EQ(entry.Keys.empty(), entry.Action == nullptr) << entry.Help;
        for (const String &key : entry.Keys)
            EXPECT_TRUE(seen.insert(key).second) << "key in two entries: " << key;
    }
}

TEST(PlotKeys, TheKeyListHasALinePerEntryWithItsKeys)
{
    std::istringstream list(TPlotKeys::HelpText());
    std::string line;
    for (const TPlotKeys::TEntry &entry : TPlotKeys::Table()) {
        ASSERT_TRUE(std::getline(list, line)) << "no line for " << entry.Help;
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        EXPECT_EQ(line.substr(tab + 1), entry.Help);
        if (entry.Label) continue;
        for (const String &key : entry.Keys)
            EXPECT_NE(line.substr(0, tab).find(key), std::string::npos) << key << " not in: " << line;
    }
    EXPECT_FALSE(std::getline(list, line)) << "a line of no entry: " << line;
}

TEST(PlotKeys, TheReadmeNamesExactlyTheTablesKeys)
{
    const std::set<std::string> table = TableKeys(), readme = ReadmeKeys();
    std::set<std::string> missing, extra;
    for (const std::string &key : table)
        if (!readme.count(key)) missing.insert(key);
    for (const std::string &key : readme)
        if (!table.count(key)) extra.insert(key);
    EXPECT_TRUE(missing.empty()) << "keys the README's tables leave out:" << Listed(missing);
    EXPECT_TRUE(extra.empty()) << "keys in the README that no entry has:" << Listed(extra);
}

TEST(PlotKeys, TheMonkeyPressesEveryKeyOfTheTable)
{
    std::set<std::string> pressed(PlotKeys.begin(), PlotKeys.end());
    pressed.insert(FileKeys.begin(), FileKeys.end());
    pressed.insert(KeysNotPressed.begin(), KeysNotPressed.end());
    const std::set<std::string> table = TableKeys();
    std::set<std::string> missing, extra;
    for (const std::string &key : table)
        if (!pressed.count(key)) missing.insert(key);
    for (const std::string &key : pressed)
        if (!table.count(key)) extra.insert(key);
    EXPECT_TRUE(missing.empty()) << "keys the monkey never presses:" << Listed(missing);
    EXPECT_TRUE(extra.empty()) << "keys the monkey takes for the tools' that none is:" << Listed(extra);
}

} // namespace
