#pragma once
// The enumerated attributes of layout files, read from their text. Values are matched
// exactly (case-sensitive); anything else, an absent attribute's "" included, gives the
// attribute's default. The scene base maps these onto the engine's own values.

#include <string>

enum class FLayoutDirection { None, Horizontal, Vertical, Both };
enum class FLayoutFillOrder { TopDown, BottomUp };
enum class FLayoutHAlignment { Left, Center, Right };
enum class FLayoutVAlignment { Top, Center, Bottom };
enum class FLayoutInputMode { Any, EmailAddr, Numeric, PhoneNumber, Url, Decimal, SingleLine };
enum class FLayoutInputFlag { Password, Sensitive, InitialCapsWord, InitialCapsSentence, InitialCapsAllCharacters };
enum class FLayoutReturnType { Default, Done, Send, Search, Go };

namespace FLayoutEnums {

// "Direction" of a TableView or a ScrollView: "Vertical", "Both", "None"; else horizontal.
FLayoutDirection TableViewDirection(const std::string& text);
// "Direction" of an FMultiColumnTableView: "Horizontal", "Both", "None"; else vertical.
FLayoutDirection MultiColumnDirection(const std::string& text);
// "VerticalFillOrder" / "FillOrder": "BottomUp"; else top-down.
FLayoutFillOrder FillOrder(const std::string& text);
// "HorizontalAlignment": "Center", "Right"; else left.
FLayoutHAlignment HorizontalAlignment(const std::string& text);
// "VerticalAlignment": "Center", "Bottom"; else top.
FLayoutVAlignment VerticalAlignment(const std::string& text);
// "InputMode": the names of FLayoutInputMode; else Any.
FLayoutInputMode InputMode(const std::string& text);
// "InputFlag": the names of FLayoutInputFlag; else InitialCapsAllCharacters.
FLayoutInputFlag InputFlag(const std::string& text);
// "KeyboardReturnType": the names of FLayoutReturnType; else Send.
FLayoutReturnType KeyboardReturnType(const std::string& text);

}  // namespace FLayoutEnums
