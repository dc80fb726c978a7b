/*
 * Takes one string-keyed pointer map through insertion, replacement, removal, iteration, clearing
 * and reuse, each step building on the contents the previous one left.
 */
#include "mfc/collections.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

TEST(MapStringToPtr, SetLookupRemoveAndIterate)
{
    CMapStringToPtr map(3);  // small blocks: several allocations
    int values[40];
    for (int i = 0; i < 40; ++i) {
        CString key;
        key.Format("k%d", i);
        map.SetAt(key, &values[i]);
    }
    map.SetAt("k5", &values[0]);  // replaces
    EXPECT_EQ(map.GetCount(), 40);
    void* v = nullptr;
    ASSERT_TRUE(map.Lookup("k5", v));
    EXPECT_EQ(v, &values[0]);
    EXPECT_FALSE(map.Lookup("k40", v));
    EXPECT_TRUE(map.RemoveKey("k7"));
    EXPECT_FALSE(map.RemoveKey("k7"));
    // Visiting order is left open: emplace returns false for a repeated key, so a double visit
    // fails the loop.
    std::map<std::string, void*> seen;
    POSITION pos = map.GetStartPosition();
    while (pos) {
        CString key;
        map.GetNextAssoc(pos, key, v);
        EXPECT_TRUE(seen.emplace(key.str(), v).second) << key.str();
    }
    EXPECT_EQ(seen.size(), 39u);
    EXPECT_EQ(seen.count("k7"), 0u);
    EXPECT_EQ(seen["k39"], &values[39]);
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    // Indexing an absent key after RemoveAll has to insert it.
    map["again"] = &values[1];
    EXPECT_EQ(map.GetCount(), 1);
}
