/*
 * Turns attribute text into enumeration values. Nearly all readers hand a small static table of
 * names and a fallback to one shared search, so a new name needs only a new table entry; the fill
 * order, with two values, is compared directly.
 */
#include "Classes/toolkit/FLayoutEnums.h"

#include <cstddef>
#include <utility>

namespace {

// N is deduced from the table, so entries can be added without keeping a count. The scan runs in
// table order and the first equal name wins.
template <class E, std::size_t N>
E lookup(const std::string& text, const std::pair<const char*, E> (&names)[N], E fallback) {
    for (const auto& entry : names) {
        if (text == entry.first) return entry.second;
    }
    return fallback;
}

// Both table kinds read the same names and differ only in what they fall back to.
FLayoutDirection direction(const std::string& text, FLayoutDirection fallback) {
    using D = FLayoutDirection;
    static const std::pair<const char*, D> names[] = {
        {"Horizontal", D::Horizontal}, {"Vertical", D::Vertical}, {"Both", D::Both}, {"None", D::None}};
    return lookup(text, names, fallback);
}

}  // namespace

namespace FLayoutEnums {

FLayoutDirection TableViewDirection(const std::string& text) { return direction(text, FLayoutDirection::Horizontal); }

FLayoutDirection MultiColumnDirection(const std::string& text) { return direction(text, FLayoutDirection::Vertical); }

FLayoutFillOrder FillOrder(const std::string& text) {
    return text == "BottomUp" ? FLayoutFillOrder::BottomUp : FLayoutFillOrder::TopDown;
}

FLayoutHAlignment HorizontalAlignment(const std::string& text) {
    using H = FLayoutHAlignment;
    // "Left" has no entry because the fallback already gives it; "Left", "left" and "" all end
    // there.
    static const std::pair<const char*, H> names[] = {{"Center", H::Center}, {"Right", H::Right}};
    return lookup(text, names, H::Left);
}

FLayoutVAlignment VerticalAlignment(const std::string& text) {
    using V = FLayoutVAlignment;
    // As with the horizontal names, "Top" is left to the fallback.
    static const std::pair<const char*, V> names[] = {{"Center", V::Center}, {"Bottom", V::Bottom}};
    return lookup(text, names, V::Top);
}

FLayoutInputMode InputMode(const std::string& text) {
    using M = FLayoutInputMode;
    static const std::pair<const char*, M> names[] = {
        {"Any", M::Any},         {"EmailAddr", M::EmailAddr}, {"Numeric", M::Numeric},      {"PhoneNumber", M::PhoneNumber},
        {"Url", M::Url},         {"Decimal", M::Decimal},     {"SingleLine", M::SingleLine}};
    return lookup(text, names, M::Any);
}

FLayoutInputFlag InputFlag(const std::string& text) {
    using F = FLayoutInputFlag;
    static const std::pair<const char*, F> names[] = {{"Password", F::Password},
                                                      {"Sensitive", F::Sensitive},
                                                      {"InitialCapsWord", F::InitialCapsWord},
                                                      {"InitialCapsSentence", F::InitialCapsSentence},
                                                      {"InitialCapsAllCharacters", F::InitialCapsAllCharacters}};
    // The fallback is not the first name of the table: a miswritten "password" gives
    // InitialCapsAllCharacters, not Password.
    return lookup(text, names, F::InitialCapsAllCharacters);
}

FLayoutReturnType KeyboardReturnType(const std::string& text) {
    using R = FLayoutReturnType;
    static const std::pair<const char*, R> names[] = {
        {"Default", R::Default}, {"Done", R::Done}, {"Send", R::Send}, {"Search", R::Search}, {"Go", R::Go}};
    // The text "Default" and a missing attribute differ: the first gives R::Default, the second
    // R::Send.
    return lookup(text, names, R::Send);
}

}  // namespace FLayoutEnums
