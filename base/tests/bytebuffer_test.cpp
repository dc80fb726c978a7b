/*
 * Checks the byte buffer's sizes, capacities and contents, first in fixed steps and then with
 * random operations against a deque that serves as the model. The fixed tests pin the return
 * values, where 0 can mean a refused count or a block that is already large enough. The model test
 * applies each operation to both containers, then compares their contents and checks the capacity
 * rules after each step.
 */
#include "bytebuffer.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

namespace {
// Values step by 7 modulo 256, so shifted or swapped bytes show up, and different seeds tell
// blocks apart.
std::vector<uint8_t> Bytes(unsigned n, uint8_t seed)
{
    std::vector<uint8_t> v(n);
    for (unsigned i = 0; i < n; ++i) {
        v[i] = static_cast<uint8_t>(seed + i * 7);
    }
    return v;
}

std::vector<uint8_t> Contents(const CByteBuffer& b)
{
    return std::vector<uint8_t>(b.GetData(), b.GetData() + b.GetSize());
}
}  // namespace

TEST(ByteBuffer, GrowsInKilobytes)
{
    CByteBuffer b;
    EXPECT_EQ(b.GetSize(), 0u);
    EXPECT_EQ(b.GetCapacity(), 0u);
    auto one = Bytes(1, 1);
    EXPECT_EQ(b.Append(one.data(), 1), 1u);
    EXPECT_EQ(b.GetCapacity(), 1024u);
    auto k = Bytes(1024, 2);
    // 1 + 1024 = 1025 bytes no longer fit in 1024, so the capacity goes to 2048.
    EXPECT_EQ(b.Append(k.data(), 1024), 1024u);
    EXPECT_EQ(b.GetCapacity(), 2048u);
    auto rest = Bytes(1023, 3);
    b.Append(rest.data(), 1023);
    EXPECT_EQ(b.GetSize(), 2048u);
    EXPECT_EQ(b.GetCapacity(), 2048u);
    // Zero here means that no growth was needed, not an error.
    EXPECT_EQ(b.Reserve(100), 0u);
    EXPECT_EQ(b.Reserve(2049), 3072u);
    EXPECT_EQ(b.GetSize(), 2048u);
}

TEST(ByteBuffer, ResetKeepsLargerBlock)
{
    CByteBuffer fresh;
    fresh.Reset();
    EXPECT_EQ(fresh.GetCapacity(), 1024u);
    CByteBuffer b;
    b.Reserve(3000);
    auto d = Bytes(100, 4);
    b.Append(d.data(), 100);
    b.Reset();
    EXPECT_EQ(b.GetCapacity(), 3072u);
    EXPECT_EQ(b.GetSize(), 0u);
}

TEST(ByteBuffer, ReadDiscardPrepend)
{
    CByteBuffer b;
    auto four = Bytes(4, 9);
    b.Append(four.data(), 4);
    uint8_t out[10] = {0};
    // 10 is above the size but within the capacity of 1024, so the count is cut to 4 instead of
    // being refused.
    EXPECT_EQ(b.Read(out, 10), 4u);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), four);
    EXPECT_EQ(b.GetSize(), 0u);

    auto hundred = Bytes(100, 20);
    auto head = Bytes(16, 200);
    b.Append(hundred.data(), 100);
    EXPECT_EQ(b.Prepend(head.data(), 16), 16u);
    std::vector<uint8_t> want(head);
    want.insert(want.end(), hundred.begin(), hundred.end());
    EXPECT_EQ(Contents(b), want);

    EXPECT_EQ(b.Discard(5000), 0u) << "count above the capacity does nothing";
    EXPECT_EQ(b.GetSize(), 116u);
    EXPECT_EQ(b.Read(out, 5000), 0u);
    EXPECT_EQ(b.GetSize(), 116u);
    EXPECT_EQ(b.Discard(16), 16u);
    EXPECT_EQ(Contents(b), hundred);
    EXPECT_EQ(b.Discard(1000), 100u) << "count above the size takes everything";
    EXPECT_EQ(b.GetSize(), 0u);
}

TEST(ByteBuffer, RefusesSizesPast4GiB)
{
    CByteBuffer b;
    auto d = Bytes(10, 1);
    b.Append(d.data(), 10);
    // In 32 bits 10 + 0xFFFFFFFF would wrap to 9 and seem to fit. The refusal must come before any
    // copy, since d holds just 10 bytes.
    EXPECT_EQ(b.Append(d.data(), 0xFFFFFFFFu), 0u);
    EXPECT_EQ(b.Prepend(d.data(), 0xFFFFFFF9u), 0u);
    EXPECT_EQ(b.Reserve(0xFFFFFFFFu), 0u);
    EXPECT_EQ(b.GetSize(), 10u);
    EXPECT_EQ(b.GetCapacity(), 1024u);
    EXPECT_EQ(Contents(b), d);
}

// Random operations against a deque model.
TEST(ByteBuffer, MatchesModel)
{
    // A fixed seed makes a failing step repeat on the next run.
    std::mt19937 rng(12345);
    CByteBuffer b;
    std::deque<uint8_t> model;
    unsigned maxCap = 0;
    for (int step = 0; step < 4000; ++step) {
        unsigned n = rng() % 1500;
        auto data = Bytes(n, static_cast<uint8_t>(step));
        switch (rng() % 4) {
        case 0:
            b.Append(data.data(), n);
            model.insert(model.end(), data.begin(), data.end());
            break;
        case 1:
            b.Prepend(data.data(), n);
            model.insert(model.begin(), data.begin(), data.end());
            break;
        case 2: {
            std::vector<uint8_t> out(n + 1);
            unsigned got = b.Read(out.data(), n);
            // Read refuses a count above the capacity, so while the buffer has no block yet any n
            // above 0 yields 0.
            unsigned want = n > b.GetCapacity() ? 0 : std::min<unsigned>(n, static_cast<unsigned>(model.size()));
            ASSERT_EQ(got, want);
            for (unsigned i = 0; i < got; ++i) {
                ASSERT_EQ(out[i], model.front());
                model.pop_front();
            }
            break;
        }
        default: {
            unsigned cap = b.GetCapacity();
            unsigned got = b.Discard(n);
            unsigned want = n > cap ? 0 : std::min<unsigned>(n, static_cast<unsigned>(model.size()));
            ASSERT_EQ(got, want);
            model.erase(model.begin(), model.begin() + got);
        }
        }
        ASSERT_EQ(b.GetSize(), model.size());
        ASSERT_EQ(b.GetCapacity() % 1024, 0u);
        ASSERT_GE(b.GetCapacity(), b.GetSize());
        ASSERT_GE(b.GetCapacity(), maxCap) << "the capacity never shrinks";
        // Rounding up adds at most 1023, so a grown capacity stays within the size plus 1024: 1025
        // bytes give 2048, inside the bound of 2049.
        ASSERT_LT(b.GetCapacity(), std::max<unsigned>(maxCap, b.GetSize() + 1024) + 1);
        maxCap = b.GetCapacity();
        ASSERT_TRUE(std::equal(model.begin(), model.end(), b.GetData()));
    }
}
