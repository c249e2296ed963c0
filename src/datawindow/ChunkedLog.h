#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// An append-only list of records kept in chunks, for the undo records of
// program writes: a formula run may append a million of them one at a
// time. Chunks grow from one record up to MaxChunk and never move once
// filled, so appending costs no copying of earlier records and the spare
// room is at most one chunk (a plain vector may hold twice what it uses).
template <typename T>
class ChunkedLog
{
public:
    static constexpr int MaxChunk = 4096;

    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }

    void append(const T &record) { appendDefault() = record; }

    // Appends a default record and answers it, to be filled in place (the
    // reference holds until the next append).
    T &appendDefault()
    {
        if (m_chunks.empty() || m_chunks.back().size() == m_chunks.back().capacity()) {
            std::vector<T> chunk;
            chunk.reserve(std::size_t(std::min(std::max(m_size, 1), int(MaxChunk))));
            m_chunks.push_back(std::move(chunk));
        }
        ++m_size;
        return m_chunks.back().emplace_back();
    }

    // Moves the other log's records after this one's.
    void appendAll(ChunkedLog &&other)
    {
        if (m_size == 0) {
            std::swap(m_chunks, other.m_chunks);
            std::swap(m_size, other.m_size);
            return;
        }
        other.forEach([this](const T &record) { append(record); });
        other.clear();
    }

    void clear()
    {
        m_chunks.clear();
        m_size = 0;
    }

    // First record to last.
    template <typename F>
    void forEach(F &&f) const
    {
        for (const std::vector<T> &chunk : m_chunks)
            for (const T &record : chunk)
                f(record);
    }

    // Last record to first.
    template <typename F>
    void forEachReverse(F &&f) const
    {
        for (auto chunk = m_chunks.rbegin(); chunk != m_chunks.rend(); ++chunk)
            for (auto record = chunk->rbegin(); record != chunk->rend(); ++record)
                f(*record);
    }

    // Bytes held by the records and the chunk list, spare room included.
    std::size_t bytesReserved() const
    {
        std::size_t bytes = m_chunks.capacity() * sizeof(std::vector<T>);
        for (const std::vector<T> &chunk : m_chunks)
            bytes += chunk.capacity() * sizeof(T);
        return bytes;
    }

private:
    std::vector<std::vector<T>> m_chunks;
    int m_size = 0;
};
