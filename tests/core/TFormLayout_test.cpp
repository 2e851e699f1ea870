#include <gtest/gtest.h>

#include "Exception.h"
#include "TFormLayout.h"

TEST(TFormLayout, ParsesNestedObjectsValuesAndQuotes)
{
    const auto root = TFormLayout::Parse("x.form", "# a comment\n"
                                                   "object Form1: TForm1\n"
                                                   "  Caption = \"say \\\"横\\\" \\\\\"\n"
                                                   "  Left = -5\n"
                                                   "  BorderIcons = [biSystemMenu, biMinimize]\n"
                                                   "  object Edit1: TEdit\n"
                                                   "    Text = \"\"\n"
                                                   "  end\n"
                                                   "end\n");
    EXPECT_EQ(root.Name, "Form1");
    EXPECT_EQ(root.Kind, "TForm1");
    ASSERT_EQ(root.Items.size(), 3u);
    EXPECT_EQ(root.Items[0].Value, "say \"横\" \\");
    EXPECT_EQ(TFormLayout::IntValue("x.form", root.Items[1]), -5);
    EXPECT_EQ(TFormLayout::ListValue("x.form", root.Items[2]),
              (std::vector<String>{"biSystemMenu", "biMinimize"}));
    ASSERT_EQ(root.Children.size(), 1u);
    EXPECT_EQ(root.Children[0].Items[0].Value, "");
    EXPECT_EQ(root.Children[0].Items[0].Line, 7);
}

TEST(TFormLayout, FaultsNameTheLine)
{
    struct TCase {
        const char *Text;
        const char *Expected;
    };
    const TCase cases[] = {
        {"object A: B\n  X 1\nend\n", "x.form:2: expected 'Name = Value'"},
        {"object A B\nend\n", "x.form:1: expected 'object Name: Kind'"},
        {"end\n", "x.form:1: 'end' without 'object'"},
        {"object A: B\n  C = \"open\nend\n", "x.form:2: missing closing quote"},
        {"object A: B\nend\nobject C: D\nend\n", "x.form:3: a second top-level object"},
        {"# nothing\n", "x.form:1: no object"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            TFormLayout::Parse("x.form", c.Text);
            ADD_FAILURE() << "no error";
        } catch (const Exception &E) {
            EXPECT_EQ(E.Message.rfind(c.Expected, 0), 0u) << E.Message;
        }
    }
    const TFormLayout::TItem notNumber{"Left", "12px", 9};
    EXPECT_THROW(TFormLayout::IntValue("x.form", notNumber), Exception);
}
