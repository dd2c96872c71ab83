#pragma once

// The progress bar a download drives from 0 to 100.
class TProgressTarget {
public:
    virtual ~TProgressTarget() = default;
    virtual void SetPosition(int percent) = 0;
};
