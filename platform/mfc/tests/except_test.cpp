// The exception macros in the form the client writes them: a failure inside
// the block, however deep, ends in the handler and the code after it runs.
#include "mfc/except.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

namespace {

void Fails(int kind)
{
    if (kind == 1) {
        throw std::bad_alloc();
    }
    if (kind == 2) {
        throw std::runtime_error("deep");
    }
    if (kind == 3) {
        throw 42;
    }
}

std::string Guarded(int kind)
{
    std::string trace;
    TRY
    {
        trace += "try ";
        Fails(kind);
        trace += "done ";
    }
    CATCH_ALL(e)
    {
        trace += "caught ";
    }
    END_CATCH_ALL
    trace += "after";
    return trace;
}

}  // namespace

TEST(ExceptionMacros, HandlerRunsOnlyForAFailure)
{
    EXPECT_EQ(Guarded(0), "try done after");
    EXPECT_EQ(Guarded(1), "try caught after");
    EXPECT_EQ(Guarded(2), "try caught after");
    EXPECT_EQ(Guarded(3), "try caught after");
}
