// The exception macros of our MFC layer. Our classes throw nothing; the
// macros only keep a failure of library code (std::bad_alloc, a throwing
// callback) from leaving the block:
//     TRY { ... } CATCH_ALL(e) { ... } END_CATCH_ALL
// is a plain try { ... } catch (...) { ... }. The name given to CATCH_ALL
// declares nothing: the handler cannot look at what was thrown. Portable.
#pragma once

#define TRY try
#define CATCH_ALL(e) catch (...)
#define END_CATCH_ALL
