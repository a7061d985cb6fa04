// core/tests/rc_test.cpp — Rc: sharing and copy on write through a handle
// whose value's type was only declared where the handle is held, and the
// box's layout.
#include "core/rc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace calvix {
namespace {

struct Later;

// A record holding a handle to a type not yet defined, as the engine's
// documents hold workbook versions without including the model.
struct Holder {
    Rc<Later> value;
    bool same_as(const Holder& other) const noexcept { return value.same(other.value); }
};

struct Later {
    std::string text;
};

TEST(RcTest, AHandleHeldBeforeItsTypeIsDefinedSharesAndCopiesOnWrite) {
    Holder a{Rc<Later>::make(Later{"one"})};
    Holder b = a;
    EXPECT_TRUE(a.same_as(b));
    EXPECT_EQ(a.value.use_count(), 2u);

    b.value.make_mut().text = "two";
    EXPECT_FALSE(a.same_as(b));
    EXPECT_EQ(a.value->text, "one");
    EXPECT_EQ(b.value->text, "two");
    EXPECT_EQ(a.value.use_count(), 1u);

    Holder c = std::move(b);
    EXPECT_FALSE(b.value);
    EXPECT_EQ(c.value->text, "two");
}

// The count sits in a class value's tail padding; a final class or a scalar
// is held beside it.
class Padded {
  public:
    Padded() {}
    std::uint64_t wide = 0;
    std::uint8_t narrow = 0;
};
struct Sealed final {
    std::uint32_t x = 0;
};
static_assert(Rc<Padded>::kBoxBytes == sizeof(Padded));
static_assert(Rc<Sealed>::kBoxBytes == 8);
static_assert(Rc<std::uint32_t>::kBoxBytes == 8);

TEST(RcTest, AFinalClassIsHeldBesideItsCount) {
    const Rc<Sealed> a = Rc<Sealed>::make(Sealed{7});
    Rc<Sealed> b = a;
    b.make_mut().x = 8;
    EXPECT_EQ(a->x, 7u);
    EXPECT_EQ(b->x, 8u);
}

}  // namespace
}  // namespace calvix
