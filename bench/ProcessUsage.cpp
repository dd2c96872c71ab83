/*
 * Adds whole seconds and microseconds separately: 2 s and 500000 µs give 2.5.
 */
#include "ProcessUsage.h"

#include <sys/resource.h>

TProcessUsage ProcessUsageSoFar()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6,
            usage.ru_maxrss};
}
