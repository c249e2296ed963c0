#pragma once

#include <QString>

#include <string>

// The text of one shared string or cell while Expat hands it over in
// pieces, which may split it anywhere. It keeps up to the characters a
// cell takes and cuts a longer text between characters, however the
// pieces fall. Its memory is kept from one text to the next.
class XlsxTextBuffer
{
public:
    static constexpr int MaxCharacters = 2000;

    void clear()
    {
        m_bytes.clear();
        m_seen = false;
    }
    void append(const char *text, int length);
    bool seen() const { return m_seen; }
    bool isEmpty() const { return m_bytes.empty(); }
    const char *data() const { return m_bytes.data(); }
    int size() const { return int(m_bytes.size()); }
    // The text so far (UTF-8, or Latin-1 for the value parts of numbers),
    // at most MaxCharacters.
    QString text(bool utf8) const;

private:
    // No UTF-8 character is longer, so this many bytes always hold the
    // characters kept.
    static constexpr int MaxBytes = 4 * MaxCharacters;
    std::string m_bytes;
    bool m_seen = false;
};
