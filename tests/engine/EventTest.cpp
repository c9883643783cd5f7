/*
 * Checks the order in which Event calls its handlers and what happens when handlers are added or
 * removed, above all while a raise is running. A subscription can be removed by the token Add
 * returns or by its object and method. Removals take effect at once, even in nested raises, while
 * additions wait for the next raise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Event.h"

namespace Korvu::Engine {
namespace {

// Two methods of the same signature, so that a removal has to match the method as well as the
// object.
struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    void OnValue(int v) { calls->push_back(name + std::to_string(v)); }
    void Other(int v) { calls->push_back(name + "other" + std::to_string(v)); }
};

TEST(EventTest, EmptyEventAndOrder) {
    Event<> none;
    none.Invoke();  // nothing to call
    EXPECT_TRUE(none.empty());

    std::vector<std::string> calls;
    Event<int> e;
    e.Add([&](int v) { calls.push_back("first" + std::to_string(v)); });
    e.Add([&](int v) { calls.push_back("second" + std::to_string(v)); });
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "second1"}));
}

TEST(EventTest, HandlerRemovesItselfAndAnotherDuringRaise) {
    std::vector<std::string> calls;
    Event<> e;
    // Declared ahead of the handlers that capture them by reference; both are filled in before
    // Invoke runs.
    EventToken self, later;
    e.Add([&] { calls.push_back("a"); });
    self = e.Add([&] {
        calls.push_back("self");
        e.Remove(self);
        e.Remove(later);
        e.Add([&] { calls.push_back("added"); });  // waits for the next raise
    });
    later = e.Add([&] { calls.push_back("later"); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "self"}));
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "added"}));
    // Only "a" and "added" are left.
    EXPECT_EQ(e.count(), 2);
}

TEST(EventTest, RemoveByIdentityTakesTheLastMatchingSubscription) {
    std::vector<std::string> calls;
    Listener x{&calls, "x"}, y{&calls, "y"};
    Event<int> e;
    e.Add(&x, &Listener::OnValue);
    e.Add(&y, &Listener::OnValue);
    e.Add(&x, &Listener::Other);
    e.Add(&x, &Listener::OnValue);

    EXPECT_TRUE(e.Remove(&x, &Listener::OnValue));  // the later of the two
    EXPECT_FALSE(e.Remove(&y, &Listener::Other));   // never added
    e.Invoke(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"x7", "y7", "xother7"}));
    EXPECT_TRUE(e.Contains(&x, &Listener::OnValue));

    // One OnValue and one Other subscription of x remain, hence 2.
    EXPECT_EQ(e.RemoveAllOf(&x), 2);
    calls.clear();
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"y1"}));
}

TEST(EventTest, IdentityRemovalInsideRaise) {
    std::vector<std::string> calls;
    Listener x{&calls, "x"};
    Event<int> e;
    // This handler runs first, so x is gone before its turn comes in the very first raise.
    e.Add([&](int) { e.Remove(&x, &Listener::OnValue); });
    e.Add(&x, &Listener::OnValue);
    e.Invoke(3);
    e.Invoke(4);
    EXPECT_TRUE(calls.empty());
}

TEST(EventTest, NestedRaiseSeesRemovals) {
    int outer = 0, inner = 0;
    Event<int> e;
    EventToken t;
    e.Add([&](int depth) {
        ++outer;
        // The argument stops the recursion: 0 raises again with 1, and 1 does nothing more. The
        // outer handler thus runs twice, while the removed one is skipped in both raises.
        if (depth == 0) {
            e.Remove(t);
            e.Invoke(1);
        }
    });
    t = e.Add([&](int) { ++inner; });
    e.Invoke(0);
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(inner, 0);
}

struct Base {
    int hits = 0;
    void OnHit() { ++hits; }
};
struct Derived : Base {};

TEST(EventTest, BaseClassHandlerOnDerivedObject) {
    Derived d;
    Event<> e;
    // The object is a Derived but the method belongs to Base; adding and removing must arrive at
    // the same identity for the removal to match.
    e.Add(&d, &Base::OnHit);
    e.Invoke();
    EXPECT_TRUE(e.Remove(&d, &Base::OnHit));
    e.Invoke();
    EXPECT_EQ(d.hits, 1);
}

}  // namespace
}  // namespace Korvu::Engine
