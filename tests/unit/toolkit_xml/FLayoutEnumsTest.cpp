/*
 * Checks how words in a layout file are turned into enum values. Each reader takes a string and
 * returns one enumerator, and text it does not know gives a fixed fallback instead of an error.
 * Matching is case-sensitive, and the fallback belongs to the reader rather than to the enum. Each
 * test hands one or more readers and their word tables to expectAll, which does the comparing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/toolkit/FLayoutEnums.h"

namespace {

// One row of a table: the attribute text and the enumerator it must give.
template <class E>
struct EnumCase {
    std::string text;
    E expected;
};

// E has to be named by the caller, because it cannot be deduced from a braced list; Read is
// deduced from the function passed in.
template <class E, class Read>
void expectAll(Read read, const std::vector<EnumCase<E>>& cases) {
    for (const auto& c : cases) {
        // Both sides are compared as ints, so a failure shows plain numbers together with the
        // quoted text, and an empty text stays recognisable.
        EXPECT_EQ(static_cast<int>(read(c.text)), static_cast<int>(c.expected)) << '"' << c.text << '"';
    }
}

}  // namespace

// Lower-case vertical is an unknown word here and so gives Horizontal, the opposite of what it
// seems to say.
TEST(FLayoutEnums, TableViewDirectionDefaultsToHorizontal) {
    using D = FLayoutDirection;
    expectAll<D>(FLayoutEnums::TableViewDirection, {{"Vertical", D::Vertical},
                                                    {"Both", D::Both},
                                                    {"None", D::None},
                                                    {"Horizontal", D::Horizontal},
                                                    {"", D::Horizontal},
                                                    {"vertical", D::Horizontal},
                                                    {"Up", D::Horizontal}});
}

// Shares its enum with the table view reader but falls back the other way: an empty text is
// Vertical here and Horizontal there. Swapping the two readers would therefore turn every view
// that leaves its direction out.
TEST(FLayoutEnums, MultiColumnDirectionDefaultsToVertical) {
    using D = FLayoutDirection;
    expectAll<D>(FLayoutEnums::MultiColumnDirection, {{"Horizontal", D::Horizontal},
                                                      {"Both", D::Both},
                                                      {"None", D::None},
                                                      {"Vertical", D::Vertical},
                                                      {"", D::Vertical},
                                                      {"horizontal", D::Vertical},
                                                      {"none", D::Vertical}});
}

// Only the exact word BottomUp changes the order; an absent or misspelt value fills from the top.
TEST(FLayoutEnums, FillOrderDefaultsToTopDown) {
    using F = FLayoutFillOrder;
    expectAll<F>(FLayoutEnums::FillOrder,
                 {{"BottomUp", F::BottomUp}, {"TopDown", F::TopDown}, {"", F::TopDown}, {"bottomup", F::TopDown}});
}

// The two axes have separate vocabularies that share only Center. Right means nothing to the
// vertical reader, so it falls back to Top.
TEST(FLayoutEnums, AlignmentsDefaultToTopLeft) {
    using H = FLayoutHAlignment;
    using V = FLayoutVAlignment;
    expectAll<H>(FLayoutEnums::HorizontalAlignment,
                 {{"Center", H::Center}, {"Right", H::Right}, {"Left", H::Left}, {"", H::Left}, {"center", H::Left}});
    expectAll<V>(FLayoutEnums::VerticalAlignment,
                 {{"Center", V::Center}, {"Bottom", V::Bottom}, {"Top", V::Top}, {"", V::Top}, {"Right", V::Top}});
}

// The fallbacks are not always the neutral-looking value. An unknown input flag gives
// InitialCapsAllCharacters, and an unknown return type gives Send even though Default is a word of
// its own.
TEST(FLayoutEnums, EditBoxSettings) {
    using M = FLayoutInputMode;
    using F = FLayoutInputFlag;
    using R = FLayoutReturnType;
    expectAll<M>(FLayoutEnums::InputMode, {{"Any", M::Any},
                                           {"EmailAddr", M::EmailAddr},
                                           {"Numeric", M::Numeric},
                                           {"PhoneNumber", M::PhoneNumber},
                                           {"Url", M::Url},
                                           {"Decimal", M::Decimal},
                                           {"SingleLine", M::SingleLine},
                                           {"", M::Any},
                                           {"numeric", M::Any}});
    expectAll<F>(FLayoutEnums::InputFlag, {{"Password", F::Password},
                                           {"Sensitive", F::Sensitive},
                                           {"InitialCapsWord", F::InitialCapsWord},
                                           {"InitialCapsSentence", F::InitialCapsSentence},
                                           {"InitialCapsAllCharacters", F::InitialCapsAllCharacters},
                                           {"", F::InitialCapsAllCharacters},
                                           {"password", F::InitialCapsAllCharacters}});
    expectAll<R>(FLayoutEnums::KeyboardReturnType, {{"Default", R::Default},
                                                    {"Done", R::Done},
                                                    {"Send", R::Send},
                                                    {"Search", R::Search},
                                                    {"Go", R::Go},
                                                    {"", R::Send},
                                                    {"go", R::Send}});
}
