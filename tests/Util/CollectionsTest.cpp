/*
 * Tests the identity-based helpers on Qt and standard containers. Element access is bounds-checked
 * and returns std::nullopt when out of range. Deduplication, lookup and removal work by an id
 * taken either from an id field or from an id() member function.
 */
#include "Util/Collections.h"

#include "tests/support/QtPrinters.h"

#include <QList>

#include <gtest/gtest.h>
#include <vector>

using namespace tarnvik;

namespace {

struct Item {
    QString id;
    int value = 0;
    friend bool operator==(const Item&, const Item&) = default;
};

class Slide {
public:
    explicit Slide(int id) : m_id(id) { }
    int id() const { return m_id; }

private:
    int m_id;
};

} // namespace

TEST(CollectionsTest, ReachesElementsSafely)
{
    const QList<int> list {10, 20, 30};
    EXPECT_EQ(util::elementAt(list, 0), 10);
    EXPECT_EQ(util::elementAt(list, -1), std::nullopt);
    EXPECT_EQ(util::elementAt(list, 3), std::nullopt);
    EXPECT_EQ(util::elementAfter(list, 1), 30);
    EXPECT_EQ(util::elementAfter(list, 2), std::nullopt);
    EXPECT_EQ(util::elementBefore(list, 1), 10);
    EXPECT_EQ(util::elementBefore(list, 0), std::nullopt);
}

TEST(CollectionsTest, WorksByIdentity)
{
    // Two items share the id A. unique keeps the first of them, indexOfId reports C's position in
    // the original list, and removeId drops every item with id A.
    QList<Item> items {{"A", 1}, {"B", 2}, {"A", 3}, {"C", 4}};

    const QList<Item> unique = util::unique(items);
    EXPECT_EQ(unique, (QList<Item> {{"A", 1}, {"B", 2}, {"C", 4}}));
    EXPECT_EQ(util::indexOfId(items, QStringLiteral("C")), 3);
    EXPECT_EQ(util::firstWithId(items, QStringLiteral("A")), (Item {"A", 1}));
    EXPECT_TRUE(util::containsId(items, QStringLiteral("B")));
    EXPECT_FALSE(util::containsId(items, QStringLiteral("Z")));

    util::removeId(items, QStringLiteral("A"));
    EXPECT_EQ(items, (QList<Item> {{"B", 2}, {"C", 4}}));
}

TEST(CollectionsTest, TakesIdentityFromAMemberFunctionToo)
{
    // Slide exposes its identity only through id(), which shows that the helpers accept that form
    // as well.
    std::vector<Slide> slides {Slide(1), Slide(2), Slide(1)};
    EXPECT_EQ(util::unique(slides).size(), 2u);
    util::removeId(slides, 1);
    ASSERT_EQ(slides.size(), 1u);
    EXPECT_EQ(slides.front().id(), 2);
}
