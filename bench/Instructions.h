#pragma once

// Marks a measured stretch of a benchmark for callgrind: its instruction count lands in a dump of
// its own, named after the stretch, which bench/instructions.sh reads. Outside callgrind (or
// without its header) the marks cost nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TESS_MEASURE_BEGIN() CALLGRIND_ZERO_STATS
#define TESS_MEASURE_END(name) CALLGRIND_DUMP_STATS_AT(name)
#define TESS_UNDER_CALLGRIND() (RUNNING_ON_VALGRIND != 0)
#else
#define TESS_MEASURE_BEGIN() ((void)0)
#define TESS_MEASURE_END(name) ((void)(name))
#define TESS_UNDER_CALLGRIND() false
#endif

namespace bench {

// The instructions of one scope, dumped under a name.
class MeasuredStretch {
  public:
    explicit MeasuredStretch(const char* name) : name_(name) { TESS_MEASURE_BEGIN(); }
    ~MeasuredStretch() { TESS_MEASURE_END(name_); }
    MeasuredStretch(const MeasuredStretch&) = delete;
    MeasuredStretch& operator=(const MeasuredStretch&) = delete;

  private:
    const char* name_;
};

}  // namespace bench
