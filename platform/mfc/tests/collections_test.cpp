// The list and array classes: their order and contents against a standard
// container model, and bad indexes and positions that must not touch memory.
#include "mfc/collections.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace {

// The addresses serve as distinct, non-null element values that the tests compare and read nothing
// through. n must stay within 0 to 255. Subtracting Tag(0) from an element gives n back, since all
// tags lie in one array.
void* Tag(int n)
{
    static char tags[256];
    return &tags[n];
}

// Both walk directions of the list must give the model's order.
void ExpectListIs(const CPtrList& list, const std::deque<void*>& model)
{
    // A fatal failure here leaves just this helper, so the calling test goes on with its next
    // statement.
    ASSERT_EQ(list.GetCount(), static_cast<int>(model.size()));
    std::vector<void*> forward;
    // GetNext takes pos by reference: it returns the element there and moves pos on. After the
    // last element pos becomes null, which ends the loop.
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        forward.push_back(list.GetNext(pos));
    }
    EXPECT_EQ(forward, std::vector<void*>(model.begin(), model.end()));
    std::vector<void*> backward;
    for (POSITION pos = list.GetTailPosition(); pos;) {
        backward.push_back(list.GetPrev(pos));
    }
    EXPECT_EQ(backward, std::vector<void*>(model.rbegin(), model.rend()));
    EXPECT_EQ(list.GetHead(), model.empty() ? nullptr : model.front());
    EXPECT_EQ(list.GetTail(), model.empty() ? nullptr : model.back());
}

}  // namespace

TEST(PtrList, AddsAtBothEndsAndWalksBothWays)
{
    CPtrList list;
    list.AddTail(Tag(1));
    list.AddTail(Tag(2));
    // The head is added last, so the call order 1, 2, 0 differs from the list order 0, 1, 2. An
    // AddHead that appended would be caught.
    list.AddHead(Tag(0));
    ExpectListIs(list, {Tag(0), Tag(1), Tag(2)});
    EXPECT_EQ(list.GetAt(list.FindIndex(1)), Tag(1));
    EXPECT_EQ(list.Find(Tag(2)), list.GetTailPosition());
    EXPECT_EQ(list.Find(Tag(7)), nullptr);
}

TEST(PtrList, FindStartsAfterTheGivenPosition)
{
    CPtrList list;
    // The same value goes in twice, so the position is what tells the two elements apart.
    POSITION first = list.AddTail(Tag(5));
    list.AddTail(Tag(6));
    POSITION second = list.AddTail(Tag(5));
    EXPECT_EQ(list.Find(Tag(5)), first);
    // The search leaves out the given position itself. If it did not, a caller looking for the
    // next match would get first again and loop forever.
    EXPECT_EQ(list.Find(Tag(5), first), second);
    EXPECT_EQ(list.Find(Tag(5), second), nullptr);
}

TEST(PtrList, RemoveWhileWalkingKeepsTheRest)
{
    // The argument is the block size, as in the random test below. At three nodes to a block,
    // twenty elements spread over several blocks.
    CPtrList list(3);
    std::deque<void*> model;
    for (int i = 0; i < 20; ++i) {
        list.AddTail(Tag(i));
        if (i % 2 == 1) {
            model.push_back(Tag(i));
        }
    }
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // The position is saved before GetNext moves pos on. The removal then hits the element
        // just read, while pos already names its successor and stays usable.
        POSITION current = pos;
        void* value = list.GetNext(pos);
        // The distance from Tag(0) recovers the number: Tag(6) gives 6, which is even, so it goes.
        // The odd tags 1 to 19 stay, as in the model.
        if ((static_cast<char*>(value) - static_cast<char*>(Tag(0))) % 2 == 0) {
            list.RemoveAt(current);
        }
    }
    ExpectListIs(list, model);
}

TEST(PtrList, ElementsAreWritableThroughTheirPosition)
{
    CPtrList list;
    POSITION pos = list.AddTail(Tag(1));
    // GetAt returns a reference to the stored element, so the assignment replaces it in place and
    // pos still names the same element.
    list.GetAt(pos) = Tag(2);
    EXPECT_EQ(list.GetHead(), Tag(2));
    list.SetAt(pos, Tag(3));
    list.GetHead() = Tag(4);
    POSITION walk = list.GetHeadPosition();
    EXPECT_EQ(list.GetNext(walk), Tag(4));
}

// A position that names no element of this list: nothing is read or written
// outside the list, walks end, the list stays as it was.
TEST(PtrList, RefusesPositionsOfRemovedElements)
{
    CPtrList list;
    list.AddTail(Tag(1));
    // The middle element is chosen because it has neighbours on both sides, whose links a stale
    // position could damage.
    POSITION gone = list.AddTail(Tag(2));
    list.AddTail(Tag(3));
    list.RemoveAt(gone);
    list.RemoveAt(gone);  // a second removal of the same element
    EXPECT_EQ(list.GetCount(), 2);
    list.SetAt(gone, Tag(9));
    // The assignment goes to an element that belongs to no list. The read after it must give null
    // again, so the 9 was not kept there either.
    list.GetAt(gone) = Tag(9);
    EXPECT_EQ(list.GetAt(gone), nullptr);
    EXPECT_EQ(list.InsertBefore(gone, Tag(9)), nullptr);
    EXPECT_EQ(list.InsertAfter(gone, Tag(9)), nullptr);
    // The calls overwrite their argument, so they get a copy and gone keeps its value. A refused
    // position is set to null; otherwise a loop running until null would not end.
    POSITION walk = gone;
    EXPECT_EQ(list.GetNext(walk), nullptr);
    EXPECT_EQ(walk, nullptr);
    walk = gone;
    EXPECT_EQ(list.GetPrev(walk), nullptr);
    EXPECT_EQ(walk, nullptr);
    // Tag(3) is still in the list, so null here comes from the refused start position and not from
    // a missing value.
    EXPECT_EQ(list.Find(Tag(3), gone), nullptr);
    ExpectListIs(list, {Tag(1), Tag(3)});

    // Positions of another list are not this list's either.
    CPtrList other;
    // This position is live in its own list, so the refusal has to rest on which list owns it, not
    // on the element having been removed.
    POSITION foreign = other.AddTail(Tag(5));
    list.RemoveAt(foreign);
    EXPECT_EQ(other.GetCount(), 1);
    EXPECT_EQ(list.GetAt(foreign), nullptr);
    ExpectListIs(list, {Tag(1), Tag(3)});

    // After RemoveAll every old position is refused too.
    POSITION head = list.GetHeadPosition();
    list.RemoveAll();
    // Besides leaving memory alone, the refused removal must not take the count from 0 to -1.
    list.RemoveAt(head);
    EXPECT_EQ(list.GetCount(), 0);
    ExpectListIs(list, {});
}

TEST(PtrList, EmptyListGivesNullsAndIgnoresRemovals)
{
    CPtrList list;
    EXPECT_EQ(list.RemoveHead(), nullptr);
    EXPECT_EQ(list.RemoveTail(), nullptr);
    EXPECT_EQ(list.GetHead(), nullptr);
    list.GetTail() = Tag(1);  // lands nowhere
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    // Index 0 is already out of range when there are no elements.
    EXPECT_EQ(list.FindIndex(0), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    POSITION pos = nullptr;
    EXPECT_EQ(list.GetNext(pos), nullptr);
}

// Random operations against a deque model, with small blocks so that nodes
// are freed and reused many times.
TEST(PtrList, MatchesAModelUnderRandomOperations)
{
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    CPtrList list(2);
    std::deque<void*> model;
    for (int step = 0; step < 3000; ++step) {
        void* value = Tag(static_cast<int>(random() % 256));
        int count = static_cast<int>(model.size());
        // With elements present the index lies in 0 to count - 1. The 0 for an empty list avoids a
        // modulo by zero, and the cases that use index check count first.
        int index = count ? static_cast<int>(random() % static_cast<unsigned>(count)) : 0;
        switch (random() % 7) {
        case 0:
            list.AddHead(value);
            model.push_front(value);
            break;
        case 1:
            list.AddTail(value);
            model.push_back(value);
            break;
        case 2:
            if (count) {
                list.RemoveAt(list.FindIndex(index));
                model.erase(model.begin() + index);
            }
            break;
        case 3:
            if (count) {
                list.InsertBefore(list.FindIndex(index), value);
                model.insert(model.begin() + index, value);
            }
            break;
        case 4:
            if (count) {
                list.InsertAfter(list.FindIndex(index), value);
                // Inserting after index means inserting before index + 1. For the last element
                // that is end(), which appends.
                model.insert(model.begin() + index + 1, value);
            }
            break;
        case 5:
            // This case also runs on an empty list, where null is expected. The model's front is
            // read before it is popped below.
            EXPECT_EQ(list.RemoveHead(), count ? model.front() : nullptr);
            if (count) {
                model.pop_front();
            }
            break;
        case 6:
            EXPECT_EQ(list.RemoveTail(), count ? model.back() : nullptr);
            if (count) {
                model.pop_back();
            }
            break;
        }
        // A full comparison walks the whole list twice, so it runs on one step in 97: steps 0, 97
        // and so on to 2910. The call after the loop covers the final state.
        if (step % 97 == 0) {
            ExpectListIs(list, model);
        }
    }
    ExpectListIs(list, model);
}

TEST(Array, AddInsertRemoveKeepOrder)
{
    CDWordArray array;
    for (DWORD v = 0; v < 5; ++v) {
        EXPECT_EQ(array.Add(v * 10), static_cast<int>(v));
    }
    // Two copies of 99 turn 0, 10, 20, 30, 40 into 0, 10, 99, 99, 20, 30, 40. RemoveAt without a
    // count then drops just the leading 0, leaving six elements and an upper bound of 5.
    EXPECT_TRUE(array.InsertAt(2, 99, 2));
    array.RemoveAt(0);
    std::vector<DWORD> got(array.GetData(), array.GetData() + array.GetSize());
    EXPECT_EQ(got, (std::vector<DWORD>{10, 99, 99, 20, 30, 40}));
    EXPECT_EQ(array.GetUpperBound(), 5);
    array.SetAt(0, 7);
    array[1] = 8;
    EXPECT_EQ(array.GetAt(0), 7u);
    EXPECT_EQ(array[1], 8u);
    array.RemoveAll();
    EXPECT_TRUE(array.IsEmpty());
    EXPECT_EQ(array.GetData(), nullptr);
}

TEST(Array, SetSizeGrowsWithZerosAndShrinks)
{
    CPtrArray array;
    array.Add(Tag(1));
    EXPECT_TRUE(array.SetSize(4, 16));
    EXPECT_EQ(array.GetSize(), 4);
    EXPECT_EQ(array[0], Tag(1));
    EXPECT_EQ(array[3], nullptr);
    EXPECT_TRUE(array.SetSize(1));
    EXPECT_EQ(array.GetSize(), 1);
    EXPECT_TRUE(array.SetSize(3));
    EXPECT_EQ(array[2], nullptr);  // regrown elements are zero, not what was there
}

// Each row is one operation that names an index the array does not have.
// The array must keep its elements, and reads give a zero element.
TEST(Array, BadIndexesChangeNothing)
{
    struct Case {
        const char* name;
        // Lambdas without captures convert to plain function pointers, so the rows need no wrapper
        // object.
        void (*apply)(CArray<int, int>& a);
    };
    // The array holds three elements, so 3 is the first bad index. The rows near INT_MAX ask for a
    // size that an int cannot hold, such as 3 + INT_MAX, and must be refused before that sum is
    // used.
    const Case cases[] = {
        {"SetAt -1", [](CArray<int, int>& a) { a.SetAt(-1, 9); }},
        {"SetAt size", [](CArray<int, int>& a) { a.SetAt(3, 9); }},
        {"SetAt INT_MIN", [](CArray<int, int>& a) { a.SetAt(INT_MIN, 9); }},
        {"operator[] -1", [](CArray<int, int>& a) { a[-1] = 9; }},
        {"operator[] size", [](CArray<int, int>& a) { a[3] = 9; }},
        {"ElementAt huge", [](CArray<int, int>& a) { a.ElementAt(INT_MAX) = 9; }},
        {"RemoveAt -1", [](CArray<int, int>& a) { a.RemoveAt(-1); }},
        {"RemoveAt size", [](CArray<int, int>& a) { a.RemoveAt(3); }},
        {"RemoveAt count 0", [](CArray<int, int>& a) { a.RemoveAt(0, 0); }},
        {"RemoveAt count -2", [](CArray<int, int>& a) { a.RemoveAt(0, -2); }},
        {"InsertAt -1", [](CArray<int, int>& a) { EXPECT_FALSE(a.InsertAt(-1, 9)); }},
        {"InsertAt count -1", [](CArray<int, int>& a) { EXPECT_FALSE(a.InsertAt(0, 9, -1)); }},
        {"InsertAt past INT_MAX", [](CArray<int, int>& a) { EXPECT_FALSE(a.InsertAt(1, 9, INT_MAX)); }},
        {"InsertAt far index past INT_MAX", [](CArray<int, int>& a) { EXPECT_FALSE(a.InsertAt(INT_MAX, 9)); }},
        {"SetAtGrow -1", [](CArray<int, int>& a) { a.SetAtGrow(-1, 9); }},
        {"SetAtGrow INT_MAX", [](CArray<int, int>& a) { a.SetAtGrow(INT_MAX, 9); }},
        {"SetSize -1", [](CArray<int, int>& a) { EXPECT_FALSE(a.SetSize(-1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh array for each row keeps damage done by one operation from showing up under
        // another row's name.
        CArray<int, int> array;
        array.Add(1);
        array.Add(2);
        array.Add(3);
        c.apply(array);
        ASSERT_EQ(array.GetSize(), 3);
        EXPECT_EQ(array[0], 1);
        EXPECT_EQ(array[1], 2);
        EXPECT_EQ(array[2], 3);
        EXPECT_EQ(array.GetAt(-1), 0);
        EXPECT_EQ(array.GetAt(3), 0);
        EXPECT_EQ(array[3], 0);  // a write through a bad index is not kept
    }
}

TEST(Array, RemoveAtTakesOnlyTheElementsThatExist)
{
    CArray<int, int> array;
    for (int i = 0; i < 5; ++i) {
        array.Add(i);
    }
    // Only indexes 3 and 4 exist from here on, so the count of 100 is cut to 2.
    array.RemoveAt(3, 100);
    ASSERT_EQ(array.GetSize(), 3);
    EXPECT_EQ(array[2], 2);
}

TEST(Array, InsertAtAndSetAtGrowPastTheEndGrow)
{
    CArray<int, int> array;
    array.Add(1);
    // Index 3 lies past the single element. Indexes 1 and 2 are filled with zeros, then two copies
    // of 7 follow, for a size of 5.
    EXPECT_TRUE(array.InsertAt(3, 7, 2));
    std::vector<int> got(array.GetData(), array.GetData() + array.GetSize());
    EXPECT_EQ(got, (std::vector<int>{1, 0, 0, 7, 7}));
    array.SetAtGrow(6, 5);
    EXPECT_EQ(array.GetSize(), 7);
    EXPECT_EQ(array[5], 0);
    EXPECT_EQ(array[6], 5);
}

// An argument that refers to an element of the same array must survive the
// array moving its storage while it grows.
TEST(Array, ArgumentsFromTheSameArraySurviveGrowth)
{
    // The second template argument makes the methods take a reference, which can point into the
    // array's own storage. With a by-value argument this test would prove nothing.
    CArray<CString, const CString&> array;
    array.Add(CString("first, long enough to live on the heap"));
    for (int i = 0; i < 40; ++i) {
        // The three calls take their argument from the front, the back and near the front, and put
        // it at the end, the front and the end. Each pass adds three elements: 1 + 40 * 3 = 121.
        array.Add(array[0]);
        array.InsertAt(0, array[array.GetUpperBound()]);
        array.SetAtGrow(array.GetSize(), array[1]);
    }
    ASSERT_EQ(array.GetSize(), 121);
    for (int i = 0; i < array.GetSize(); ++i) {
        EXPECT_EQ(array[i], "first, long enough to live on the heap") << i;
    }
    // Append returns the index of the first element it added, here the old size. Appending an
    // array to itself must use the size from before the growth.
    EXPECT_EQ(array.Append(array), 121);
    EXPECT_EQ(array.GetSize(), 242);
    EXPECT_EQ(array[241], "first, long enough to live on the heap");
}

TEST(Array, CopyAndAppendTakeCopies)
{
    CArray<std::string> a;
    a.Add("x");
    a.Add("y");
    CArray<std::string> b;
    b.Add("z");
    EXPECT_EQ(b.Append(a), 1);
    // b holds z, x, y by now, and Copy replaces what a held with those three. Changing a[0]
    // afterwards must leave b[0] alone.
    a.Copy(b);
    a[0] = "changed";
    ASSERT_EQ(a.GetSize(), 3);
    EXPECT_EQ(b[0], "z");
    EXPECT_EQ(a[2], "y");
}

TEST(Array, MatchesAModelUnderRandomOperations)
{
    std::mt19937 random(777);
    CArray<int, int> array;
    std::vector<int> model;
    for (int step = 0; step < 5000; ++step) {
        int size = static_cast<int>(model.size());
        // For a size of 10 the draw of 0 to 12 becomes -1 to 11. It covers a negative index, the
        // end itself and one index past it.
        int index = static_cast<int>(random() % static_cast<unsigned>(size + 3)) - 1;  // -1 .. size + 1
        int count = static_cast<int>(random() % 4);
        int value = static_cast<int>(random() % 1000);
        switch (random() % 5) {
        case 0:
            array.Add(value);
            model.push_back(value);
            break;
        case 1:
            array.InsertAt(index, value, count);
            // A negative index changes nothing. An index past the end first fills the gap with
            // zeros, and the model expects that even when count is 0.
            if (index >= 0) {
                if (index > size) {
                    model.resize(static_cast<size_t>(index));
                }
                model.insert(model.begin() + index, static_cast<size_t>(count), value);
            }
            break;
        case 2:
            array.RemoveAt(index, count);
            // The end of the range is cut to the size: with 10 elements, index 9 and count 3 erase
            // one element.
            if (index >= 0 && index < size && count > 0) {
                model.erase(model.begin() + index, model.begin() + std::min(size, index + count));
            }
            break;
        case 3:
            array.SetAt(index, value);
            if (index >= 0 && index < size) {
                model[static_cast<size_t>(index)] = value;
            }
            break;
        case 4:
            if (model.size() > 200) {
                array.SetSize(20);
                model.resize(20);
            }
            break;
        }
        // Sizes are compared after each step, so the test stops at the first step that differs.
        // Contents are compared once, after the loop.
        ASSERT_EQ(array.GetSize(), static_cast<int>(model.size())) << step;
    }
    for (int i = 0; i < array.GetSize(); ++i) {
        EXPECT_EQ(array[i], model[static_cast<size_t>(i)]) << i;
    }
}
