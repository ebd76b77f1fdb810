/*
 * Checks Sha256::hex against the published SHA-256 test vectors and against Qt's
 * QCryptographicHash on random inputs. The vectors cover the empty input, one block, inputs whose
 * padding spills into a further block, and a million-byte input. The random test sweeps every
 * short length byte by byte, then random longer lengths.
 */
#include "platform/Sha256.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <random>
#include <string>

#include <gtest/gtest.h>

namespace
{

struct DigestCase {
    const char* name;
    std::string input;
    // Expected digest as 64 lowercase hex characters.
    const char* digest;
};

// Prints only the case name in failure messages, keeping the million-byte input out of the output.
void PrintTo(const DigestCase& c, std::ostream* os)
{
    *os << c.name;
}

class Sha256Vectors : public ::testing::TestWithParam<DigestCase>
{
};

// The published test vectors, plus inputs whose padding spills into a second block.
TEST_P(Sha256Vectors, MatchesTheStandardDigest)
{
    EXPECT_EQ(Sha256::hex(GetParam().input), GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(
    Standard, Sha256Vectors,
    ::testing::Values(
        DigestCase{"Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        DigestCase{"Abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        DigestCase{"TwoBlocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                   "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        DigestCase{
            "FourBlocks",
            "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlm"
            "nopqrsmnopqrstnopqrstu",
            "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        DigestCase{"MillionA", std::string(1000000, 'a'),
                   "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every length around the block and padding edges, and bytes of every value, against Qt's digest.
TEST(Sha256, AgreesWithQtOnRandomData)
{
    // A fixed seed makes a failure repeat with the same data.
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> longLength(0, 5000);
    for (int i = 0; i < 400; ++i) {
        // Lengths 0 to 199 come one by one: SHA-256 pads with at least 9 bytes into 64-byte
        // blocks, so 55 fits one block and 56 needs two. The edges 119/120 and 183/184 are covered
        // too.
        const int length = i < 200 ? i : longLength(random);
        std::string data(static_cast<std::size_t>(length), '\0');
        for (char& c : data)
            c = static_cast<char>(byte(random));
        // toHex yields lowercase hex, the same form Sha256::hex is compared in.
        const QByteArray expected =
            QCryptographicHash::hash(QByteArray::fromStdString(data), QCryptographicHash::Sha256).toHex();
        // ASSERT stops at the first mismatch and reports the failing length.
        ASSERT_EQ(Sha256::hex(data), expected.toStdString()) << "length " << length;
    }
}

} // namespace
