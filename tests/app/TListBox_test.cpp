// The list box holds only a count of lines and asks for those it shows: a
// list of any length is filled at once, shows its lines in sight, scrolls to
// each of them, and tells which line was clicked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>

#include "TApplication.h"
#include "TForm.h"
#include "TListBox.h"
#include "TUserInput.h"

namespace {

class TListForm : public TForm {
  public:
    TListBox *List = nullptr;
    explicit TListForm(TComponent *Owner) : TForm(Owner) { Publish("List", List); }
};

const char *const Layout = R"(object ListForm: TListForm
  Caption = "列表"
  ClientWidth = 170
  ClientHeight = 260
  object List: TListBox
    Left = 0
    Top = 0
    Width = 170
    Height = 260
    Align = alClient
  end
end
)";

class ListBoxTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        Application->Initialize();
        form = new TListForm(Application);
        form->LoadStoredLayout("list.form", Layout);
        list = form->List;
        list->OnData = [this](TObject *, int Index, TListLine &Line) {
            asked.insert(Index);
            Line.Text = "line " + std::to_string(Index);
            Line.Swatch = static_cast<TColor>(Index * 2654435761u & 0xFFFFFF);
            Line.Greyed = greyed.count(Index) > 0;
        };
        form->Show();
        TUserInput::WaitIdle();
    }
    void TearDown() override { delete form; }

    // The lines asked for while the list shows what it has been told.
    std::set<int> Shown()
    {
        asked.clear();
        TUserInput::WaitIdle();
        return asked;
    }
    std::string Picture()
    {
        const std::string path =
            std::filesystem::temp_directory_path() / ("listbox-" + std::to_string(getpid()) + ".png");
        EXPECT_TRUE(form->GrabToFile(path));
        std::ifstream file(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::filesystem::remove(path);
        return bytes;
    }

    TListForm *form = nullptr;
    TListBox *list = nullptr;
    std::set<int> asked, greyed;
};

TEST_F(ListBoxTest, AsksOnlyForTheLinesInSight)
{
    list->SetCount(100000);
    const std::set<int> shown = Shown();
    EXPECT_EQ(list->Count(), 100000);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(*shown.begin(), 0);
    // The lines in sight, and the last one, which the scroll bar measures.
    EXPECT_LT(shown.size(), 40u);
    for (const int line : shown)
        EXPECT_TRUE(line < 40 || line == 99999) << "a list of 260 pixels asked for line " << line;
    EXPECT_EQ(list->Line(99999).Text, "line 99999");
    EXPECT_EQ(list->Line(100000).Text, "") << "past the last line";
    EXPECT_EQ(list->Line(-1).Text, "");
}

TEST_F(ListBoxTest, ScrollsToEveryLine)
{
    list->SetCount(100000);
    // A line already made is not asked for again until the lines change.
    std::set<int> ever = Shown();
    for (const int line : {0, 1, 777, 50000, 99990, 99998, 99999, 0}) {
        list->SetTopIndex(line);
        const std::set<int> shown = Shown();
        ever.insert(shown.begin(), shown.end());
        EXPECT_TRUE(ever.count(line)) << "line " << line << " never asked for, scrolled to it";
        EXPECT_LE(list->TopIndex(), line);
        EXPECT_GT(list->TopIndex(), line - 40) << "line " << line;
        for (const int other : shown)
            EXPECT_TRUE(std::abs(other - line) <= 40 || other == 99999)
                << "line " << line << " showed " << other;
    }
}

TEST_F(ListBoxTest, GrowsAndShrinksAndAsksNothingPastItsEnd)
{
    const int counts[] = {10, 20, 5, 0, 3, 100, 100, 1};
    for (const int count : counts) {
        list->SetCount(count);
        EXPECT_EQ(list->Count(), count);
        list->LinesChanged(0, count + 10);
        const std::set<int> shown = Shown();
        if (count > 0) {
            ASSERT_FALSE(shown.empty()) << "count " << count;
            EXPECT_LT(*shown.rbegin(), count) << "count " << count;
            // Ten lines fit in the list's height.
            if (count <= 10) {
                EXPECT_EQ(static_cast<int>(shown.size()), count);
            }
        } else {
            EXPECT_TRUE(shown.empty()) << "an empty list asked for line " << *shown.begin();
        }
    }
    list->SetCount(-5);
    EXPECT_EQ(list->Count(), 0);
}

TEST_F(ListBoxTest, TellsTheLineClickedByTheMouseOrByCode)
{
    std::vector<int> clicks;
    list->OnLineClick = [&](TObject *Sender, int Index) {
        EXPECT_EQ(Sender, list);
        clicks.push_back(Index);
    };
    list->SetCount(1000);
    Shown();
    list->SetTopIndex(500);
    Shown();
    ASSERT_TRUE(TUserInput::Mouse(list, TUserInput::maPress, 40, 6));
    ASSERT_TRUE(TUserInput::Mouse(list, TUserInput::maRelease, 40, 6));
    list->Click(7);
    list->Click(1000); // past the end: no line
    list->Click(-1);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0], list->TopIndex()) << "the mouse on the top line";
    EXPECT_EQ(clicks[0], 500);
    EXPECT_EQ(clicks[1], 7);
}

TEST_F(ListBoxTest, GreyedLinesLookOtherwiseAndChangesAreAskedAgain)
{
    list->SetCount(50);
    Shown();
    const std::string plain = Picture();
    EXPECT_EQ(Picture(), plain) << "the same lines painted twice differ";
    greyed = {1, 3};
    EXPECT_TRUE(Shown().empty()) << "lines asked again with nothing changed";
    list->LinesChanged(1, 3);
    const std::set<int> again = Shown();
    EXPECT_TRUE(again.count(1) && again.count(3));
    EXPECT_EQ(list->Line(3).Greyed, true);
    EXPECT_NE(Picture(), plain) << "greyed lines look like the others";
    greyed.clear();
    list->LinesChanged(0, 49);
    Shown();
    EXPECT_EQ(Picture(), plain);
}

} // namespace
