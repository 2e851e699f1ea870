#pragma once

#include <vector>

#include "String.h"

// A stored window layout in its text form:
//
//   object Form1: TForm1
//     Caption = "Tarnell"
//     Left = 295
//     object BitBtn1: TBitBtn
//       OnClick = BitBtn1Click
//     end
//   end
//
// Values are numbers, identifiers, [lists] or "quoted UTF-8 text" (with \" and
// \\ escapes); '#' starts a comment line.
class TFormLayout {
  public:
    struct TItem {
        String Name;
        String Value;
        int Line = 0;
    };
    struct TNode {
        String Name;
        String Kind;
        int Line = 0;
        std::vector<TItem> Items;
        std::vector<TNode> Children;
    };

    // Throws Exception naming the resource and line of the first fault.
    static TNode Parse(const String &Resource, const String &Text);

    // Helpers for the loaders: each throws with the resource and line.
    static int IntValue(const String &Resource, const TItem &Item);
    static bool BoolValue(const String &Resource, const TItem &Item);
    static std::vector<String> ListValue(const String &Resource, const TItem &Item);
};
