// CPoint, CSize and CRect: the rectangle rules by tables of cases. On the
// Windows build every case is also checked against the system's own
// functions of the same names.
#include "mfc/types.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Taking a plain RECT lets this one operator print both CRect values and the RECT that the Windows
// checks fill.
static std::ostream& operator<<(std::ostream& os, const RECT& r)
{
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

// One row feeds both operations. The two flags are the expected return values, kept apart from the
// rectangles because a function could write the right edges and still answer wrongly.
struct PairCase {
    const char* name;
    CRect a;
    CRect b;
    CRect intersection;
    BOOL intersects;
    CRect unionRect;
    BOOL unionNonEmpty;
};

// Results follow from the larger left and top with the smaller right and bottom, and the reverse
// for a union. In "negative coordinates" the intersection's left is max(-10, -5) = -5, top
// max(-10, -20) = -10, right min(0, 5) = 0 and bottom min(0, -5) = -5.
const PairCase kPairs[] = {
    {"overlap", {0, 0, 10, 10}, {5, 5, 15, 20}, {5, 5, 10, 10}, TRUE, {0, 0, 15, 20}, TRUE},
    {"inside", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, TRUE, {0, 0, 10, 10}, TRUE},
    {"same", {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, TRUE, {1, 2, 3, 4}, TRUE},
    // Touching edges share no pixel: right and bottom are outside.
    {"touch right edge", {0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, FALSE, {0, 0, 20, 10}, TRUE},
    {"touch bottom edge", {0, 0, 10, 10}, {0, 10, 10, 20}, {0, 0, 0, 0}, FALSE, {0, 0, 10, 20}, TRUE},
    {"one pixel overlap", {0, 0, 10, 10}, {9, 9, 20, 20}, {9, 9, 10, 10}, TRUE, {0, 0, 20, 20}, TRUE},
    {"apart", {0, 0, 5, 5}, {10, 10, 20, 20}, {0, 0, 0, 0}, FALSE, {0, 0, 20, 20}, TRUE},
    {"negative coordinates", {-10, -10, 0, 0}, {-5, -20, 5, -5}, {-5, -10, 0, -5}, TRUE, {-10, -20, 5, 0}, TRUE},
    // An empty rectangle adds nothing to a union and meets nothing, even
    // when it lies inside the other one.
    {"empty inside", {0, 0, 10, 10}, {3, 3, 3, 8}, {0, 0, 0, 0}, FALSE, {0, 0, 10, 10}, TRUE},
    {"empty first, far away", {50, 50, 40, 60}, {0, 0, 10, 10}, {0, 0, 0, 0}, FALSE, {0, 0, 10, 10}, TRUE},
    {"inverted second", {0, 0, 10, 10}, {8, 8, 2, 2}, {0, 0, 0, 0}, FALSE, {0, 0, 10, 10}, TRUE},
    {"both empty", {5, 5, 5, 9}, {1, 1, 0, 0}, {0, 0, 0, 0}, FALSE, {0, 0, 0, 0}, FALSE},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PairCase. Without it a failing row would be shown as raw bytes instead of its name.
void PrintTo(const PairCase& c, std::ostream* os)
{
    *os << c.name;
}

class RectPairs : public ::testing::TestWithParam<PairCase> {};

TEST_P(RectPairs, IntersectAndUnion)
{
    const PairCase& c = GetParam();
    // The result starts with edges that no row expects. A default CRect is already all zeros, so
    // it would hide a function that returns FALSE without clearing its result.
    CRect r(99, 99, 99, 99);
    EXPECT_EQ(r.IntersectRect(c.a, c.b), c.intersects);
    EXPECT_EQ(r, c.intersection) << r;
    EXPECT_EQ(c.a & c.b, c.intersection);
    // Both orders agree.
    EXPECT_EQ(r.IntersectRect(c.b, c.a), c.intersects);
    EXPECT_EQ(r, c.intersection) << r;

    CRect u(99, 99, 99, 99);
    EXPECT_EQ(u.UnionRect(c.a, c.b), c.unionNonEmpty);
    EXPECT_EQ(u, c.unionRect) << u;
    EXPECT_EQ(u.UnionRect(c.b, c.a), c.unionNonEmpty);
    EXPECT_EQ(u, c.unionRect) << u;
    EXPECT_EQ(c.a | c.b, c.unionRect);

    // The operands may be the result itself.
    CRect self = c.a;
    // Both compound operators start again from c.a, because the first one has already overwritten
    // self.
    self &= c.b;
    EXPECT_EQ(self, c.intersection);
    self = c.a;
    self |= c.b;
    EXPECT_EQ(self, c.unionRect);
    self = c.b;
    // This time the destination is the second operand, passed by reference. IntersectRect has to
    // read both operands before it writes an edge, or it would compute with its own partial
    // result.
    EXPECT_EQ(self.IntersectRect(c.a, self), c.intersects);
    EXPECT_EQ(self, c.intersection);

#ifdef _WIN32
    RECT sys{};
    // The system promises only a nonzero value for success, so both sides are reduced to a truth
    // value here, while the checks above want exactly TRUE or FALSE from CRect.
    EXPECT_EQ(::IntersectRect(&sys, &c.a, &c.b) != FALSE, c.intersects != FALSE);
    EXPECT_EQ(CRect(sys), c.intersection) << sys;
    EXPECT_EQ(::UnionRect(&sys, &c.a, &c.b) != FALSE, c.unionNonEmpty != FALSE);
    EXPECT_EQ(CRect(sys), c.unionRect) << sys;
#endif
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// two rows must not end up with the same text after the replacement.
INSTANTIATE_TEST_SUITE_P(Cases, RectPairs, ::testing::ValuesIn(kPairs),
                         [](const ::testing::TestParamInfo<PairCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) {
                                 // Each space or comma gives its own underscore: "empty first, far
                                 // away" becomes "empty_first__far_away". Other punctuation in a
                                 // row's name would pass through and be rejected.
                                 name += (*p == ' ' || *p == ',') ? '_' : *p;
                             }
                             return name;
                         });

struct PointCase {
    CPoint pt;
    BOOL inside;
};

TEST(Rect, PtInRectHoldsLeftAndTopButNotRightAndBottom)
{
    const CRect r(10, 20, 30, 40);
    // The points sit on both sides of each edge. With right at 30 and bottom at 40, (29, 39) is
    // the last point inside, while (30, 30) and (20, 40) each fail on one edge alone.
    const PointCase cases[] = {
        {{10, 20}, TRUE}, {{29, 39}, TRUE},  {{20, 30}, TRUE},  {{30, 30}, FALSE}, {{20, 40}, FALSE},
        {{9, 30}, FALSE}, {{20, 19}, FALSE}, {{30, 40}, FALSE}, {{29, 20}, TRUE},  {{10, 39}, TRUE},
    };
    for (const PointCase& c : cases) {
        EXPECT_EQ(r.PtInRect(c.pt), c.inside) << c.pt.x << "," << c.pt.y;
#ifdef _WIN32
        EXPECT_EQ(::PtInRect(&r, c.pt) != FALSE, c.inside != FALSE) << c.pt.x << "," << c.pt.y;
#endif
    }
    // An empty rectangle holds no point, not even its corner.
    EXPECT_FALSE(CRect(5, 5, 5, 10).PtInRect(CPoint(5, 5)));
    // The point lies between the edges by number, but left 10 is greater than right 0. PtInRect
    // must not normalise the rectangle first, or this would answer TRUE.
    EXPECT_FALSE(CRect(10, 10, 0, 0).PtInRect(CPoint(5, 5)));
}

TEST(Rect, EmptyNullAndNormalize)
{
    struct Case {
        CRect r;
        BOOL empty;
        CRect normal;
    };
    // Normalising orders the edges but doesn't make an empty rectangle solid: {0, 0, 0, 5} has
    // equal left and right and stays as it is. {10, 10, -2, -3} needs both swaps and becomes {-2,
    // -3, 10, 10}.
    const Case cases[] = {
        {{0, 0, 0, 0}, TRUE, {0, 0, 0, 0}},         {{0, 0, 1, 1}, FALSE, {0, 0, 1, 1}},
        {{0, 0, 0, 5}, TRUE, {0, 0, 0, 5}},         {{0, 0, 5, 0}, TRUE, {0, 0, 5, 0}},
        {{10, 0, 0, 5}, TRUE, {0, 0, 10, 5}},       {{0, 10, 5, 0}, TRUE, {0, 0, 5, 10}},
        {{10, 10, -2, -3}, TRUE, {-2, -3, 10, 10}}, {{-5, -5, -1, -1}, FALSE, {-5, -5, -1, -1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.r.IsRectEmpty(), c.empty) << c.r;
#ifdef _WIN32
        EXPECT_EQ(::IsRectEmpty(&c.r) != FALSE, c.empty != FALSE) << c.r;
#endif
        CRect n = c.r;
        n.NormalizeRect();
        EXPECT_EQ(n, c.normal) << c.r;
    }
    EXPECT_TRUE(CRect().IsRectNull());
    // Null is stricter than empty. This rectangle has no width and so is empty, but one nonzero
    // edge is enough to make it not null.
    EXPECT_FALSE(CRect(0, 0, 0, 1).IsRectNull());
    CRect r(1, 2, 3, 4);
    r.SetRectEmpty();
    EXPECT_TRUE(r.IsRectNull());
}

TEST(Rect, SizesCornersAndCentre)
{
    // Width and height are odd so that the centre has to be rounded: (10 + 31) / 2 gives 20 and
    // (20 + 45) / 2 gives 32.
    const CRect r(10, 20, 31, 45);
    EXPECT_EQ(r.Width(), 21);
    EXPECT_EQ(r.Height(), 25);
    EXPECT_EQ(r.Size(), CSize(21, 25));
    EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
    EXPECT_EQ(r.BottomRight(), CPoint(31, 45));
    EXPECT_EQ(r.CenterPoint(), CPoint(20, 32));
    // The exact centre is -1.5. Integer division gives -1, where a right shift would give -2.
    EXPECT_EQ(CRect(-3, -3, 0, 0).CenterPoint(), CPoint(-1, -1));  // towards zero
    // A size is added to the corner, 5 + 7 = 12 and 6 + 8 = 14, whereas the second point in the
    // next check is taken as the corner itself.
    EXPECT_EQ(CRect(CPoint(5, 6), CSize(7, 8)), CRect(5, 6, 12, 14));
    EXPECT_EQ(CRect(CPoint(5, 6), CPoint(7, 8)), CRect(5, 6, 7, 8));
    EXPECT_EQ(CRect(7, 8, 2, 1).Width(), -5);  // no normalising behind the caller's back
}

TEST(Rect, OffsetInflateDeflate)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; a row that needs
        // outside state would not convert.
        void (*change)(CRect&);
        CRect expected;
    };
    // Every row starts from (10, 20, 30, 40). Four amounts apply to left, top, right and bottom in
    // that order, so "inflate four" gives 10 - 1, 20 - 2, 30 + 3 and 40 + 4. In "deflate past
    // empty" the sides cross, 10 + 15 = 25 against 30 - 15 = 15, and the result stays inverted.
    const Case cases[] = {
        {"offset", [](CRect& r) { r.OffsetRect(3, -4); }, {13, 16, 33, 36}},
        {"offset point", [](CRect& r) { r.OffsetRect(CPoint(-10, 5)); }, {0, 25, 20, 45}},
        {"offset size", [](CRect& r) { r.OffsetRect(CSize(1, 1)); }, {11, 21, 31, 41}},
        {"+= point", [](CRect& r) { r += CPoint(2, 3); }, {12, 23, 32, 43}},
        {"-= size", [](CRect& r) { r -= CSize(2, 3); }, {8, 17, 28, 37}},
        {"inflate", [](CRect& r) { r.InflateRect(2, 3); }, {8, 17, 32, 43}},
        {"inflate size", [](CRect& r) { r.InflateRect(CSize(1, 0)); }, {9, 20, 31, 40}},
        {"inflate four", [](CRect& r) { r.InflateRect(1, 2, 3, 4); }, {9, 18, 33, 44}},
        {"inflate rect", [](CRect& r) { r.InflateRect(CRect(1, 2, 3, 4)); }, {9, 18, 33, 44}},
        {"deflate", [](CRect& r) { r.DeflateRect(2, 3); }, {12, 23, 28, 37}},
        {"deflate size", [](CRect& r) { r.DeflateRect(CSize(0, 1)); }, {10, 21, 30, 39}},
        {"deflate four", [](CRect& r) { r.DeflateRect(1, 2, 3, 4); }, {11, 22, 27, 36}},
        {"deflate rect", [](CRect& r) { r.DeflateRect(CRect(1, 2, 3, 4)); }, {11, 22, 27, 36}},
        {"deflate past empty", [](CRect& r) { r.DeflateRect(15, 0); }, {25, 20, 15, 40}},
        {"set", [](CRect& r) { r.SetRect(-1, -2, 3, 4); }, {-1, -2, 3, 4}},
    };
    for (const Case& c : cases) {
        // A new rectangle for each row keeps one change from carrying over into the next.
        CRect r(10, 20, 30, 40);
        c.change(r);
        EXPECT_EQ(r, c.expected) << c.name << ": " << r;
#ifdef _WIN32
        // The system's InflateRect takes one amount for both sides.
        if (std::string(c.name) == "inflate") {
            CRect sys(10, 20, 30, 40);
            ::InflateRect(&sys, 2, 3);
            EXPECT_EQ(sys, c.expected);
        }
#endif
    }
    const CRect r(10, 20, 30, 40);
    EXPECT_EQ(r + CPoint(1, 2), CRect(11, 22, 31, 42));
    EXPECT_EQ(r - CPoint(1, 2), CRect(9, 18, 29, 38));
    EXPECT_EQ(r + CSize(1, 2), CRect(11, 22, 31, 42));
    EXPECT_EQ(r - CSize(1, 2), CRect(9, 18, 29, 38));
    EXPECT_EQ(r, CRect(10, 20, 30, 40));  // the binary operators leave it alone
    // Only the bottom edge differs, so a comparison that left out the last edge would fail here.
    EXPECT_NE(r, CRect(10, 20, 30, 41));
}

TEST(PointAndSize, Arithmetic)
{
    // The point carries its value from step to step, so a failure early on also upsets the checks
    // after it: (3, 4), (4, 3), (14, 23), then (10, 20).
    CPoint p(3, 4);
    p.Offset(1, -1);
    EXPECT_EQ(p, CPoint(4, 3));
    p += CSize(10, 20);
    EXPECT_EQ(p, CPoint(14, 23));
    p -= CPoint(4, 3);
    EXPECT_EQ(p, CPoint(10, 20));
    EXPECT_EQ(p + CSize(1, 1), CPoint(11, 21));
    EXPECT_EQ(p - CSize(1, 1), CPoint(9, 19));
    EXPECT_EQ(p + CPoint(-10, -20), CPoint(0, 0));
    EXPECT_EQ(-p, CPoint(-10, -20));
    // The difference of two points is the size between them.
    const CSize d = CPoint(7, 9) - CPoint(2, 3);
    EXPECT_EQ(d, CSize(5, 6));
    EXPECT_EQ(CPoint(d), CPoint(5, 6));

    CSize s(2, 3);
    s += CSize(1, 1);
    EXPECT_EQ(s, CSize(3, 4));
    // Sizes are not held at zero: 3 - 5 and 4 - 5 leave (-2, -1), which the next checks negate and
    // add to.
    s -= CSize(5, 5);
    EXPECT_EQ(s, CSize(-2, -1));
    EXPECT_EQ(-s, CSize(2, 1));
    EXPECT_EQ(s + CSize(2, 1), CSize(0, 0));
    EXPECT_EQ(CSize(5, 5) - CSize(1, 2), CSize(4, 3));
    EXPECT_NE(s, CSize(-2, 1));
    EXPECT_EQ(CSize(CPoint(8, 9)), CSize(8, 9));
    EXPECT_EQ(CPoint(), CPoint(0, 0));
    EXPECT_EQ(CSize(), CSize(0, 0));
}

TEST(Rect, PassesAsRectPointer)
{
    CRect r(1, 2, 3, 4);
    LPRECT p = r;
    // Writing through the pointer must change r itself, so the width becomes 10 - 1 = 9. A
    // conversion that handed out a copy would leave it at 2.
    p->right = 10;
    EXPECT_EQ(r.Width(), 9);
    const CRect& cr = r;
    LPCRECT cp = cr;
    // The const conversion has to give the address of the object too, which the comparison of
    // pointers proves.
    EXPECT_EQ(cp, static_cast<const RECT*>(&r));
    POINT pt = CPoint(5, 6);  // a CPoint is a POINT
    EXPECT_EQ(pt.x, 5);
}

}  // namespace
