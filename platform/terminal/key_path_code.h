// The code that answers a key, fetched into the caches in one sweep when
// input arrives. After a wait for a key other programs have had the caches;
// the key's code then misses line after line as it runs, and each miss on
// an instruction waits for the one before. Prefetches of the lines that the
// link puts together (tools/function_order) go out at once instead.
#pragma once

#include <cstddef>

namespace terminal {

// Asks for the lines of the key paths' hottest code in the second-level
// cache, at most kMostWarmedBytes of them: from the start of
// jdesk_key_path_code_begin to that of jdesk_key_path_code_end, which the
// function order places around the viewer scroll's functions (the renderer
// and the input decoder among them). Nothing when the two are out of order
// or implausibly far apart, as in a link that does not order functions.
void WarmKeyPathCode();

inline constexpr std::size_t kMostWarmedBytes = 128 * 1024;

}  // namespace terminal

// The two markers (extern "C", so that the order file names them plainly).
extern "C" int jdesk_key_path_code_begin();
extern "C" int jdesk_key_path_code_end();
