#include "engine/output/heldoriginals.h"

#include <gtest/gtest.h>

#include <optional>

namespace pyrax {
namespace {

TEST(HeldOriginalsTest, CopiesBytesWithTheirChecksumWithinTheBudget)
{
    const std::shared_ptr<THeldOriginals> holder = THeldOriginals::Create(200);
    QByteArray bytes("123456789");
    const std::optional<TStoredBytes> first = holder->Hold(bytes);
    ASSERT_TRUE(first.has_value());
    bytes.fill('x'); // a copy: the producer's buffer may go
    EXPECT_EQ(first->Bytes, QByteArrayView("123456789"));
    EXPECT_EQ(first->Crc, 0xCBF43926u); // the CRC-32 check value

    // Past the budget (each file takes whole cache lines): not kept, the
    // file is read again when it is backed up.
    EXPECT_FALSE(holder->Hold(QByteArray(150, 'y')).has_value());
    const std::optional<TStoredBytes> second = holder->Hold(QByteArray(100, 'z'));
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->Bytes, QByteArray(100, 'z'));
    EXPECT_EQ(holder->UsedBytes(), 64 + 128);
    EXPECT_FALSE(holder->Hold(QByteArray(9, 'w')).has_value());

    // An empty file costs nothing and is always kept.
    const std::optional<TStoredBytes> empty = holder->Hold(QByteArray());
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->Bytes.isEmpty());
    EXPECT_EQ(empty->Crc, 0u);
}

TEST(HeldOriginalsTest, NothingIsKeptWithoutBudgetAndTheDefaultIsBounded)
{
    EXPECT_FALSE(THeldOriginals::Create(0)->Hold(QByteArray("a")).has_value());
    EXPECT_GT(THeldOriginals::DefaultBudget(), 0);
    EXPECT_LE(THeldOriginals::DefaultBudget(), qint64{ 256 } << 20);
}

TEST(HeldOriginalsTest, BytesOutliveTheHoldersOwner)
{
    std::optional<TStoredBytes> held = THeldOriginals::Create(100)->Hold(QByteArray("still here"));
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(held->Bytes, QByteArrayView("still here"));
}

} // namespace
} // namespace pyrax
