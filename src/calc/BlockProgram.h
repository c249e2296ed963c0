#pragma once

#include "calc/StepArithmetic.h"

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class Calculator;
struct DecodedProgram;
struct ProgramRunState;

// A compiled program in the form that runs a block of rows at a time: each
// step applied to the whole block in a tight loop over plain arrays, with
// the same arithmetic (StepArithmetic) in the same order as the row
// evaluator, so that every value is the same to the bit.
//
// The compile follows one pass of the program step by step as the row
// evaluator would, with the stack's levels, the registers and the lift flag
// as symbols: a value the same in every row (a constant, a register the
// pass does not change) is computed once, a value that differs from row to
// row (a column's cell, the row's index, the x of a fit's point) becomes a
// block of values, and a step of two such values one loop over the block.
// Jumps, calls and tests of values the same in every row are followed at
// compile time. A program the block form cannot run exactly as the row
// evaluator does compiles to nothing, and its run keeps the row evaluator:
// one that tests a value that differs per row, reads what an earlier row
// left (a stack level it did not push, a register it changes), writes text,
// masks, other rows or columns it also reads, opens a dialog, pauses, or
// touches the calculator's other state (strings, display, generator).
//
// A pass ends early in a row where a column it reads has no usable cell:
// the rows carry their level, the number of reads they passed, and each
// write or flag of the pass holds for the rows whose level reaches it.
class BlockProgram
{
public:
    static constexpr int BlockRows = 1024;
    static constexpr int StackDepth = Calculator::StackDepth;

    enum class Mode {
        Rows,    // one pass per row of the selection ("rclv", "index")
        Series   // one pass per point, its x in register 0 (a fit's model)
    };

    struct Context
    {
        Mode mode = Mode::Rows;
        const Calculator *calculator = nullptr;   // the registers and angle mode as the run starts
        const ProgramRunState *state = nullptr;   // labels, columns and rows of the run's set-up
    };

    // A column the pass reads: a row without a usable cell there ends its
    // pass at this read, the read's level.
    struct Read
    {
        int column;
        int slot;
    };

    // A column the pass writes, with the value of each row, for the rows
    // whose level is at least level.
    struct Store
    {
        int column;
        int slot;
        int level;
    };

    // Null when the block form cannot run the program exactly.
    static std::unique_ptr<BlockProgram> compile(const DecodedProgram &code, const Context &context);
    ~BlockProgram();

    const std::vector<Read> &reads() const { return m_reads; }
    const std::vector<Store> &stores() const { return m_stores; }
    // The level of a row that passes every read.
    int fullLevel() const { return int(m_reads.size()); }
    // Whether the compile's values still hold: the registers the pass reads
    // before it writes them and the angle mode are as they were.
    bool isCurrent(const Calculator &calculator) const;

    // A block: the values of each read (its column's own array or the
    // read's scratch, filled by the caller), the inputs of series mode, the
    // index of the block's first row; then execute.
    double *readScratch(int read) { return m_buffers[size_t(m_slots[size_t(m_reads[size_t(read)].slot)].buffer)].data(); }
    void setReadValues(int read, const double *values);
    double *inputs() { return m_inputs.data(); }
    void setFirstIndex(int index) { m_firstIndex = index; }
    // The steps over the block's rows, given each row's level (null: every
    // row passes every read).
    void execute(int count, const std::uint8_t *levels);
    const double *slotValues(int slot) const { return m_slotData[size_t(slot)]; }

    // After execute: what the pass leaves of the calculator after the
    // block's last row as the row evaluator leaves it, given each row's
    // level (null: every row passed every read): the stack, the registers
    // the pass writes and test flag 0 of the rows that raised it (of the
    // last row only with lastRowOnly, as a series that starts each run from
    // the same flags).
    void finishBlock(Calculator &calculator, ProgramRunState &state, const std::uint8_t *levels, int count,
                     bool lastRowOnly) const;
    // Series mode: register r after the pass of each point of the block
    // into out[i * stride].
    void registerValues(const Calculator &calculator, int r, int count, double *out, int stride) const;

private:
    class Trace;

    // A symbol of the compile: a stack level as the row found it, a value
    // the same in every row, or a slot of row values.
    struct Ref
    {
        enum Kind : std::uint8_t { Initial, Uniform, Vector };
        Kind kind = Initial;
        int index = 0;
        double value = 0.0;
    };
    enum class SlotKind : std::uint8_t { Read, Input, Index, Broadcast, Computed };
    struct Slot
    {
        SlotKind kind;
        int buffer = -1;
    };
    // One loop over the block: kernel is the step's opcode.
    struct Step
    {
        int kernel = 0;
        int param = 0;   // bool's comparison
        int out = -1;
        int out2 = -1;   // the Y of r->p and p->r
        int in[4] = {-1, -1, -1, -1};
        int flag = -1;   // the failure bytes of a function that raises test flag 0
        int level = 0;   // the reads before it: the rows it computes for reach it
    };
    // The stack where a row's pass ends: levels relative to X as the row
    // found it, and where X is then.
    struct Exit
    {
        std::array<Ref, StackDepth> stack;
        int top = 0;
        bool unchanged = false;
        // By level after the pass: what it holds (an Initial is the level
        // before the pass), and how many passes like this one back it was
        // made (-1: never, the stack before the passes only moves round).
        std::array<Ref, StackDepth> source;
        std::array<int, StackDepth> madeBack;
        std::array<Ref, StackDepth> made;
    };
    struct RegisterWrite
    {
        int reg;
        int level;
        Ref value;
    };
    struct FlagRaise
    {
        int level;
        int flag;   // failure bytes, or -1: every row that gets there
    };
    struct RegisterRead
    {
        int reg;
        double value;
    };

    BlockProgram() = default;
    double valueAt(const Ref &ref, int row) const;
    void runStep(const Step &step, int begin, int n);
    // The blocks of the slots, one shared by slots whose values do not
    // overlap; false when they would take too much.
    bool allocate();

    Mode m_mode = Mode::Rows;
    StepArithmetic::Angles m_angles{true};
    std::vector<Step> m_steps;
    std::vector<Slot> m_slots;
    std::vector<std::vector<double>> m_buffers;
    std::vector<std::vector<std::uint8_t>> m_flags;
    std::vector<const double *> m_slotData;
    std::vector<Read> m_reads;
    std::vector<Store> m_stores;
    std::vector<Exit> m_exits;   // one per level, the full pass last
    std::vector<RegisterWrite> m_registerWrites;
    std::vector<FlagRaise> m_flagRaises;
    std::vector<RegisterRead> m_registerReads;
    std::vector<double> m_inputs;
    // Per level, the runs of rows of the block that reach it.
    std::vector<std::vector<std::pair<int, int>>> m_runs;
    int m_inputSlot = -1;
    int m_indexSlot = -1;
    int m_firstIndex = 0;
};
