#pragma once

// What this process has used so far, as getrusage tells it.
struct TProcessUsage {
    double processorSeconds = 0;  // user and system time together
    long peakResidentKib = 0;
};

TProcessUsage ProcessUsageSoFar();
