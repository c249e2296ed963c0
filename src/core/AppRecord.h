#pragma once

// A record that the application object owns and lends to the libraries
// below it while it lives (settings, folders, defaults of new documents).
// Without a lent record, as in a test of a lower library, the process keeps
// a default one of its own, made on first use, so every caller always has
// a record to read.
template <class T>
class AppRecord
{
public:
    static T &get() { return s_lent ? *s_lent : fallback(); }
    // Null takes the record back.
    static void lend(T *record) { s_lent = record; }
    static bool isLent() { return s_lent != nullptr; }

private:
    static T &fallback()
    {
        static T record;
        return record;
    }
    static inline T *s_lent = nullptr;
};
