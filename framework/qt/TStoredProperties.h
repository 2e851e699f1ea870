#pragma once

#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

#include "Exception.h"
#include "String.h"
#include "TFormLayout.h"

// The properties a kind of component takes from its stored layout: one setter
// per name, so that the names a layout may use are listed in one place. The
// layout loader adds the resource and line to every fault a setter raises.
template <class C> class TStoredProperties {
  public:
    using TItem = TFormLayout::TItem;
    using TSetter = void (*)(C &, const TItem &);

    TStoredProperties(std::initializer_list<std::pair<const String, TSetter>> Setters) : setters_(Setters) {}

    // Sets the property; false when the table has no such name.
    bool Apply(C &Target, const String &Name, const String &Value) const
    {
        const auto setter = setters_.find(Name);
        if (setter == setters_.end()) return false;
        setter->second(Target, TItem{Name, Value, 0});
        return true;
    }

    static int Int(const TItem &Item) { return TFormLayout::IntValue("", Item); }
    static bool Bool(const TItem &Item) { return TFormLayout::BoolValue("", Item); }
    static std::vector<String> List(const TItem &Item) { return TFormLayout::ListValue("", Item); }
    // One of a fixed set of values; anything else raises "<Fault> <value>".
    template <class T>
    static const T &Choice(const std::map<String, T> &Choices, const String &Value, const char *Fault)
    {
        const auto choice = Choices.find(Value);
        if (choice == Choices.end()) throw Exception(Fault + (" " + Value));
        return choice->second;
    }

    // For properties without effect here: the value is checked, then dropped.
    static void CheckInt(C &, const TItem &Item) { Int(Item); }
    static void CheckBool(C &, const TItem &Item) { Bool(Item); }
    static void Ignore(C &, const TItem &) {}

  private:
    std::map<String, TSetter, std::less<>> setters_;
};
