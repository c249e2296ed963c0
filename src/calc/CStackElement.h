#pragma once

// One level of the calculator's stack ring.
class CStackElement
{
public:
    CStackElement() = default;
    CStackElement(const CStackElement &) = delete;
    CStackElement &operator=(const CStackElement &) = delete;
    virtual ~CStackElement() = default;

    CStackElement *next = nullptr;   // the level below (X toward Y)
    CStackElement *prev = nullptr;   // the level above; from X the deepest
    double value = 0.0;
};
