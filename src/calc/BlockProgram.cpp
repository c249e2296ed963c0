/*
 * Runs a calculator program on a block of rows at a time, each step as a loop over arrays. Trace
 * follows one pass with references in place of numbers: a level of the stack is a constant, a slot
 * holding a value per row, or what the stack held before the pass. A program whose path or result
 * would depend on more than that is refused, and compile() returns null. Otherwise isCurrent()
 * tells whether the folded constants still hold, setReadValues() supplies the columns, execute()
 * computes, and finishBlock() leaves the calculator as the last row would.
 */
#include "calc/BlockProgram.h"

#include "calc/CStackElement.h"
#include "calc/Calculator.h"
#include "calc/DecodedProgram.h"
#include "calc/MacroInstructionTable.h"
#include "calc/ProgramRunState.h"
#include "data/Worksheet.h"

#include <algorithm>
#include <cstring>

using namespace Opcode;
namespace SA = StepArithmetic;

namespace {

// A pass longer than this (a loop of jumps) is left to the row evaluator,
// which polls for an abort as it goes.
constexpr int MaxTracedSteps = 20000;
// A row's level is a byte.
constexpr int MaxReads = 250;
// What the block buffers may take: this many blocks of doubles (8 KB each).
constexpr int MaxBuffers = 256;
// As the row evaluator's: more nested calls fail there with a message.
constexpr int MaxReturns = 20;

// Bits are stricter than ==: 0.0 and -0.0 differ, and a not-a-number matches its own pattern.
// Constants may share a slot or stay folded just when no step could tell them apart.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The operation is a template argument, so it is chosen once for a run of rows and not again at
// every value.
template <int Op>
void unaryLoop(int n, const double *x, double *out, const SA::Angles &angles)
{
    for (int i = 0; i < n; ++i)
        out[i] = SA::unary<Op>(x[i], angles);
}

template <int Op>
void binaryLoop(int n, const double *y, const double *x, double *out)
{
    for (int i = 0; i < n; ++i)
        out[i] = SA::binary<Op>(y[i], x[i]);
}

template <typename F>
void flaggedLoop(int n, const double *x, double *out, std::uint8_t *failed, F f)
{
    // Both outcomes are written, so a flag left by an earlier block is replaced in the rows this
    // loop covers.
    for (int i = 0; i < n; ++i) {
        bool err = false;
        out[i] = f(x[i], err);
        failed[i] = err ? 1 : 0;
    }
}

} // namespace

// The compile: one pass of the program followed as the row evaluator's
// loop without pauses follows it (runPassWithoutPauses and the steps it
// hands on), step by step, lift flag included.
class BlockProgram::Trace
{
public:
    Trace(const DecodedProgram &code, const Context &context, BlockProgram &out)
        : m_code(code), m_context(context), m_out(out)
    {
        // At the start of a pass, level j refers to itself in the stack that the previous row
        // left. These references let finishBlock() follow a value back through the rows.
        for (int j = 0; j < StackDepth; ++j) {
            m_stack[size_t(j)].kind = Ref::Initial;
            m_stack[size_t(j)].index = j;
        }
    }

    bool run();

private:
    static Ref uniform(double v)
    {
        Ref r;
        r.kind = Ref::Uniform;
        r.value = v;
        return r;
    }
    static Ref vector(int slot)
    {
        Ref r;
        r.kind = Ref::Vector;
        r.index = slot;
        return r;
    }

    // The stack is a ring: m_top is the place of X, and depth counts from there.
    int at(int depth) const { return (m_top + depth) % StackDepth; }
    Ref &level(int depth) { return m_stack[size_t(at(depth))]; }
    // As the calculator's: a lift copies X into the new X and loses the
    // deepest level, a drop copies the deepest level and Y becomes X.
    void liftStack()
    {
        // The new top takes over the place of the deepest level. After the move, at(1) is the old
        // X.
        m_top = (m_top + StackDepth - 1) % StackDepth;
        m_stack[size_t(m_top)] = m_stack[size_t(at(1))];
    }
    void dropStack()
    {
        // The place of the old X becomes the deepest level once the top has moved, so it first
        // receives a copy of the level that was deepest.
        m_stack[size_t(m_top)] = m_stack[size_t((m_top + StackDepth - 1) % StackDepth)];
        m_top = at(1);
    }
    void push(const Ref &v, bool lift)
    {
        // Without a lift the value replaces X, as after Enter.
        if (lift)
            liftStack();
        m_stack[size_t(m_top)] = v;
    }
    void drop(int n)
    {
        for (int i = 0; i < n; ++i)
            dropStack();
    }

    // The level is the number of distinct column reads traced so far. A row gets past the work
    // recorded at level k just when its first k reads found usable cells.
    int readLevel() const { return int(m_out.m_reads.size()); }
    int newSlot(SlotKind kind)
    {
        // The buffer stays at -1 until allocate() hands one out.
        m_out.m_slots.push_back({kind, -1});
        return int(m_out.m_slots.size()) - 1;
    }
    // The slot of an operand: a row value's own, a constant's broadcast.
    int slotOf(const Ref &r)
    {
        if (r.kind == Ref::Vector)
            return r.index;
        // An equal constant shares one broadcast slot. A reference of kind Initial would be taken
        // for a constant here, so callers have to refuse those first.
        for (const auto &b : m_broadcasts) {
            if (sameBits(b.first, r.value))
                return b.second;
        }
        const int slot = newSlot(SlotKind::Broadcast);
        m_broadcasts.push_back({r.value, slot});
        return slot;
    }
    int addStep(int kernel, std::initializer_list<Ref> inputs, int param = 0, bool twoOutputs = false,
             bool flagged = false)
    {
        // The inputs are stored in the order given, which is the argument order of the kernel in
        // runStep(). The step carries the level at which it was traced, so rows that stopped
        // earlier can be left out.
        Step step;
        step.kernel = kernel;
        step.param = param;
        step.level = readLevel();
        int k = 0;
        for (const Ref &r : inputs)
            step.in[k++] = slotOf(r);
        step.out = newSlot(SlotKind::Computed);
        if (twoOutputs)
            step.out2 = newSlot(SlotKind::Computed);
        if (flagged) {
            step.flag = int(m_out.m_flags.size());
            // A flagged step gets an array of its own with one flag per row; finishBlock() reads
            // it for the rows that reached this level.
            m_out.m_flags.emplace_back(size_t(BlockRows), std::uint8_t(0));
            m_out.m_flagRaises.push_back({readLevel(), step.flag});
        }
        m_out.m_steps.push_back(step);
        return step.out;
    }
    static bool anyInitial(std::initializer_list<Ref> refs)
    {
        for (const Ref &r : refs) {
            if (r.kind == Ref::Initial)
                return true;
        }
        return false;
    }
    static bool allUniform(std::initializer_list<Ref> refs)
    {
        for (const Ref &r : refs) {
            if (r.kind != Ref::Uniform)
                return false;
        }
        return true;
    }
    // A flag index of -1 stands for a failure known while compiling: it applies to each row that
    // gets this far, without an array.
    void raiseFlag() { m_out.m_flagRaises.push_back({readLevel(), -1}); }

    // X = f(X).
    bool unaryStep(int op)
    {
        const Ref x = level(0);
        if (x.kind == Ref::Initial)
            return false;
        // A constant operand is worked out now and leaves no step behind. The angle setting goes
        // into such a result, which is why isCurrent() compares it.
        level(0) = x.kind == Ref::Uniform ? uniform(SA::unaryOf(op, x.value, m_out.m_angles)) : vector(addStep(op, {x}));
        return true;
    }
    // Y = f(Y, X), then the drop.
    bool binaryStep(int op)
    {
        const Ref x = level(0);
        const Ref y = level(1);
        if (anyInitial({x, y}))
            return false;
        // The result goes into Y, and the drop then turns Y into X and repeats the deepest level,
        // as the calculator does. Y is the first argument and X the second.
        level(1) = allUniform({x, y}) ? uniform(SA::binaryOf(op, y.value, x.value)) : vector(addStep(op, {y, x}));
        dropStack();
        return true;
    }
    // erf, erfc and factorial of X, which raise test flag 0 on a failure.
    bool flaggedStep(int op)
    {
        const Ref x = level(0);
        if (x.kind == Ref::Initial)
            return false;
        if (x.kind == Ref::Uniform) {
            bool err = false;
            const double v = op == Erf    ? SA::errorFunctionStep(x.value, err)
                           : op == Erfc ? SA::complementaryErrorFunctionStep(x.value, err)
                                        : SA::factorialStep(x.value, err);
            // The failure of a constant operand is the same for all rows that come here, so it is
            // noted once.
            if (err)
                raiseFlag();
            level(0) = uniform(v);
            return true;
        }
        level(0) = vector(addStep(op, {x}, 0, false, true));
        return true;
    }
    // r->p and p->r: X and Y into new X and Y.
    bool pairStep(int op)
    {
        const Ref x = level(0);
        const Ref y = level(1);
        if (anyInitial({x, y}))
            return false;
        if (allUniform({x, y})) {
            double nx = 0.0;
            double ny = 0.0;
            if (op == RectToPolar)
                SA::rectToPolar(x.value, y.value, m_out.m_angles, nx, ny);
            else
                SA::polarToRect(x.value, y.value, m_out.m_angles, nx, ny);
            level(0) = uniform(nx);
            level(1) = uniform(ny);
            return true;
        }
        // The first output is the new X. The second slot has to be taken from the step just added,
        // because addStep() returns just the first.
        const int out = addStep(op, {x, y}, 0, true);
        level(0) = vector(out);
        level(1) = vector(m_out.m_steps.back().out2);
        return true;
    }
    bool booleanStep(int n, bool lift)
    {
        const Ref x = level(0);
        const Ref y = level(1);
        if (n < 0 || n > 7 || anyInitial({x, y}))
            return false;
        bool defined = false;
        const Ref r = allUniform({x, y}) ? uniform(SA::booleanOf(n, x.value, y.value, defined))
                                         : vector(addStep(Bool, {x, y}, n));
        // The two operands leave before the result is pushed, so with the lift flag clear the
        // result also replaces the level that had moved up to X.
        drop(2);
        push(r, lift);
        return true;
    }
    bool ifElseStep(bool lift)
    {
        const Ref x = level(0);
        const Ref y = level(1);
        const Ref z = level(2);
        if (anyInitial({x, y, z}))
            return false;
        const Ref r = allUniform({x, y, z}) ? uniform(SA::ifElse(z.value, y.value, x.value))
                                            : vector(addStep(IfElse, {z, y, x}));
        drop(3);
        push(r, lift);
        return true;
    }
    bool probabilityStep(int op)
    {
        const int arguments = SA::probabilityArguments(op);
        const Ref x = level(0);
        const Ref y = level(1);
        const Ref z = level(2);
        // The fourth level is read by every probability step but used by
        // the four-argument ones only.
        const Ref t = arguments == 4 ? level(3) : uniform(0.0);
        if (anyInitial({x, y, z, t}))
            return false;
        Ref r;
        if (allUniform({x, y, z, t})) {
            bool err = false;
            r = uniform(SA::probability(op, x.value, y.value, z.value, t.value, err));
            if (err)
                raiseFlag();
        } else {
            r = vector(addStep(op, {x, y, z, t}, 0, false, true));
        }
        // One drop fewer than there are arguments, after which the result replaces X: three
        // arguments take two drops and leave a single value.
        drop(arguments - 1);
        level(0) = r;
        return true;
    }

    Ref readRegister(int r)
    {
        // Three sources are tried in turn: a value stored earlier in this pass, the input of a
        // series for register 0, and the calculator's register. The last is folded as a constant
        // and recorded, so isCurrent() can refuse the program once that register holds something
        // else.
        RegisterState &s = m_registers[size_t(r)];
        if (s.written)
            return s.value;
        if (m_context.mode == Mode::Series && r == 0)
            return vector(m_out.m_inputSlot);
        const double v = m_context.calculator->registers[r];
        // The first read before a store marks the register, which finish() needs to find values
        // carried from row to row. Register 0 of a series is not marked, since it stands for a new
        // input at each point.
        if (!s.readFirst) {
            s.readFirst = true;
            m_out.m_registerReads.push_back({r, v});
        }
        return uniform(v);
    }
    bool writeRegister(int r, const Ref &v)
    {
        // A level left by the previous row has no constant or slot to store, so the compile gives
        // up.
        if (v.kind == Ref::Initial)
            return false;
        RegisterState &s = m_registers[size_t(r)];
        s.written = true;
        s.value = v;
        // Writes are appended in pass order with their level, so the levels in this list never
        // decrease; finishBlock() and finish() rely on that order.
        m_out.m_registerWrites.push_back({r, readLevel(), v});
        return true;
    }
    bool registerArithmetic(int op, int n)
    {
        const Ref x = level(0);
        if (x.kind == Ref::Initial || n < 0 || n >= Calculator::RegisterCount)
            return false;
        // The register is the first operand and X the second. Adding to a register that this pass
        // has not stored yet makes a running sum over the rows; it is marked as read first, and
        // finish() refuses it unless the register ends with the bits it began with.
        const int kernel = op == Add ? Plus : op == Sub ? Minus : op == Mul ? Times : Divide;
        const Ref r = readRegister(n);
        return writeRegister(n, allUniform({r, x}) ? uniform(SA::binaryOf(kernel, r.value, x.value))
                                                   : vector(addStep(kernel, {r, x})));
    }

    bool columnOf(int n, int &c) const
    {
        // The column is relative to the first column of the run. The sum is made in 64 bits so
        // that a large index cannot overflow before it is compared.
        if (n < 0 || qint64(n) + m_context.state->firstColumn >= Worksheet::MaxColumns)
            return false;
        c = m_context.state->firstColumn + n;
        return true;
    }
    bool jumpTo(int label, int &pos) const
    {
        // A negative entry means the label has no position. The position is left alone when the
        // jump fails.
        if (label < 0 || label >= ProgramRunState::LabelCount || m_context.state->labels[size_t(label)] < 0)
            return false;
        pos = m_context.state->labels[size_t(label)];
        return true;
    }
    Exit snapshot() const
    {
        Exit e;
        e.stack = m_stack;
        e.top = m_top;
        // An unchanged exit has its top and all levels where they started, so finishBlock() can
        // pass over such rows.
        e.unchanged = m_top == 0;
        for (int j = 0; j < StackDepth && e.unchanged; ++j)
            e.unchanged = m_stack[size_t(j)].kind == Ref::Initial && m_stack[size_t(j)].index == j;
        // The ring is unrolled here: source[q] is what depth q holds after the pass, whatever
        // place the top has reached.
        for (int q = 0; q < StackDepth; ++q)
            e.source[size_t(q)] = m_stack[size_t((q + m_top) % StackDepth)];
        for (int q = 0; q < StackDepth; ++q) {
            e.madeBack[size_t(q)] = -1;
            int from = q;
            // Assumes that all rows end this way and looks for the row that made each level. If a
            // pass pushes one value, X was made 0 rows back, Y by the row before, and so on. A
            // walk as long as the stack is deep has met every level it can reach, so without a
            // maker by then the value goes back to before the block and the entry stays -1.
            for (int back = 0; back < StackDepth; ++back) {
                const Ref &r = e.source[size_t(from)];
                if (r.kind != Ref::Initial) {
                    e.madeBack[size_t(q)] = back;
                    e.made[size_t(q)] = r;
                    break;
                }
                from = r.index;
            }
        }
        return e;
    }
    bool recallColumn(int n);
    bool storeColumn(int n);
    // The end of the pass: its stack, and no register that the next row
    // would read as this one left it.
    bool finish();
    // A step the loop hands on to the evaluator's general step.
    bool generalStep(int op, int pos);

    struct RegisterState
    {
        bool written = false;
        bool readFirst = false;
        Ref value;
    };

    const DecodedProgram &m_code;
    const Context &m_context;
    BlockProgram &m_out;
    std::array<Ref, StackDepth> m_stack;
    int m_top = 0;
    // The flag starts set, and finish() accepts just passes that also end with it set, so one
    // trace holds for each following row.
    bool m_lift = true;
    std::array<RegisterState, Calculator::RegisterCount> m_registers;
    std::vector<std::pair<int, int>> m_readColumns;   // column, slot
    std::vector<int> m_writtenColumns;
    std::vector<std::pair<double, int>> m_broadcasts;
    int m_returns[MaxReturns] = {};
    int m_returnCount = 0;
};

bool BlockProgram::Trace::recallColumn(int n)
{
    int c = 0;
    // A series' pass is one per point, without rows.
    if (m_context.mode != Mode::Rows || !columnOf(n, c))
        return false;
    // The values of a read are handed over before execute() starts, so a read after a store to the
    // same column could not see the stored value.
    for (int w : m_writtenColumns) {
        if (w == c)
            return false;
    }
    // A second recall of a column uses the slot of the first and adds no level: a row that came
    // this far already found that cell usable.
    for (const auto &read : m_readColumns) {
        if (read.first == c) {
            push(vector(read.second), m_lift);
            return true;
        }
    }
    if (readLevel() >= MaxReads)
        return false;
    // A row without a usable cell ends its pass here, before the push.
    m_out.m_exits.push_back(snapshot());
    const int slot = newSlot(SlotKind::Read);
    // The exit above was taken first, so exit k belongs to rows whose read number k, counted from
    // 0, failed. finish() appends the exit of a complete pass, and its index is then the number of
    // reads.
    m_out.m_reads.push_back({c, slot});
    m_readColumns.push_back({c, slot});
    push(vector(slot), m_lift);
    return true;
}

bool BlockProgram::Trace::storeColumn(int n)
{
    int c = 0;
    const Ref x = level(0);
    if (m_context.mode != Mode::Rows || !columnOf(n, c) || x.kind == Ref::Initial)
        return false;
    m_writtenColumns.push_back(c);
    // A constant X is stored through its broadcast slot, so a store has a slot in either case. The
    // level marks the rows that come this far.
    m_out.m_stores.push_back({c, slotOf(x), readLevel()});
    return true;
}

bool BlockProgram::Trace::generalStep(int op, int pos)
{
    // Carries out the effect on the stack but leaves m_lift alone; run() applies the lift rule of
    // the position afterwards. A step not handled here makes the whole compile fail.
    const int n = m_code.indexes[size_t(pos)];
    const bool lift = m_lift;
    if (m_code.checks[size_t(pos)] != 0)
        return false;
    switch (op) {
    case Empty:
    case CProgramData::DoubleHighOpcode:
        return true;
    case Int: case Frac: case Norm: case INorm:
        return unaryStep(op);
    case Mod:
        return binaryStep(op);
    case Bool:
        return booleanStep(n, lift);
    case IfElse:
        return ifElseStep(lift);
    case Version:
        push(uniform(500.0), lift);
        return true;
    case Erf: case Erfc: case Factorial:
        return flaggedStep(op);
    case Up:
        // Rolls the stack by moving the top alone: the deepest level becomes X, and no reference
        // is copied.
        m_top = (m_top + StackDepth - 1) % StackDepth;
        return true;
    case Down:
        // The opposite roll: Y becomes X, and the old X is now the deepest level.
        m_top = at(1);
        return true;
    case Index:
        if (m_context.mode != Mode::Rows)
            return false;
        // All uses of the index share one slot, which execute() fills at the start of each block.
        if (m_out.m_indexSlot < 0)
            m_out.m_indexSlot = newSlot(SlotKind::Index);
        push(vector(m_out.m_indexSlot), lift);
        return true;
    case Size: {
        const ProgramRunState &s = *m_context.state;
        // The second push lifts whatever the flag says, so the number of rows ends in X and the
        // number of columns in Y.
        push(uniform(double(s.lastColumn - s.firstColumn + 1)), lift);
        push(uniform(double(s.lastSelectedRow - s.firstRow + 1)), true);
        return true;
    }
    case Add: case Sub: case Mul: case Div:
        return registerArithmetic(op, n);
    default:
        if (op >= PStud && op <= QfDist)
            return probabilityStep(op);
        return false;
    }
}

bool BlockProgram::Trace::run()
{
    // Sections run apart from the rows' passes; the row evaluator keeps them.
    for (int pos = 0; pos <= m_code.last; ++pos) {
        const int op = m_code.ops[size_t(pos)];
        if (op == Opcode::Entry || op == Opcode::Exit || op == Opcode::End)
            return false;
        // A double takes two positions, and its second half is skipped so that it is not read as a
        // step.
        if (op == CProgramData::DoubleLowOpcode)
            ++pos;
    }
    if (m_context.mode == Mode::Series) {
        m_out.m_inputSlot = newSlot(SlotKind::Input);
        m_out.m_inputs.assign(size_t(BlockRows), 0.0);
    }
    const int last = m_code.last;
    int pos = 0;
    // Jumps are followed as they are traced, so a loop with a constant condition is unrolled into
    // plain steps. The counter ends the trace of a loop that runs on for too long.
    for (int traced = 0; pos <= last; ++traced) {
        if (traced > MaxTracedSteps)
            return false;
        const int op = m_code.ops[size_t(pos)];
        const int n = m_code.indexes[size_t(pos)];
        switch (op) {
        case Stop:
        case EndMark:
            return finish();
        case Const:
            push(uniform(double(m_code.operands[size_t(pos)])), m_lift);
            m_lift = true;
            ++pos;
            continue;
        case CProgramData::DoubleLowOpcode:
            push(uniform(m_code.doubles[size_t(pos)]), m_lift);
            m_lift = true;
            pos += 2;
            continue;
        case StoV:
            if (!storeColumn(n))
                return false;
            m_lift = true;
            ++pos;
            continue;
        case RclV:
            if (!recallColumn(n))
                return false;
            m_lift = true;
            ++pos;
            continue;
        case Enter:
            // Enter lifts whatever the flag says and then clears it, so the next push replaces the
            // copy: 3 Enter 4 leaves 4 in X and 3 in Y.
            liftStack();
            m_lift = false;
            ++pos;
            continue;
        case SwapXY:
            // Just the references change places, so no step is added for the rows.
            std::swap(level(0), level(1));
            m_lift = true;
            ++pos;
            continue;
        case Pi:
            push(uniform(Calculator::Pi), m_lift);
            m_lift = true;
            ++pos;
            continue;
        case RectToPolar:
        case PolarToRect:
            if (!pairStep(op))
                return false;
            m_lift = true;
            ++pos;
            continue;
        case Plus: case Minus: case Times: case Divide: case YPowerX:
            if (!binaryStep(op))
                return false;
            m_lift = true;
            ++pos;
            continue;
        case Abs: case Square: case Sqrt: case Log: case Ln: case Exp: case TenPowerX: case ToDeg: case ToRad:
        case Cos: case Sin: case Tan: case InvCos: case InvSin: case InvTan: case Reciprocal: case ChangeSign:
            if (!unaryStep(op))
                return false;
            m_lift = true;
            ++pos;
            continue;
        case Sto:
            // The check is tested first, because writeRegister() uses n as an index without
            // looking at it.
            if (m_code.checks[size_t(pos)] != 0 || !writeRegister(n, level(0)))
                return false;
            m_lift = true;
            ++pos;
            continue;
        case Rcl:
            if (m_code.checks[size_t(pos)] != 0)
                return false;
            push(readRegister(n), m_lift);
            m_lift = true;
            ++pos;
            continue;
        case Lbl:
            ++pos;
            continue;
        case Rtn:
            // With no call pending, a return is passed over and the trace goes on with the next
            // step.
            pos = m_returnCount == 0 ? pos + 1 : m_returns[--m_returnCount];
            m_lift = true;
            continue;
        case XGreaterY: case XLessEqualY: case XGreaterEqualY: case XLessY: case XEqualY: case XNotEqualY: {
            const Ref x = level(0);
            const Ref y = level(1);
            // A test of values that differ per row branches per row.
            if (!allUniform({x, y}))
                return false;
            bool holds = false;
            switch (op) {
            case XGreaterY: holds = x.value > y.value; break;
            case XLessEqualY: holds = x.value <= y.value; break;
            case XGreaterEqualY: holds = x.value >= y.value; break;
            case XLessY: holds = x.value < y.value; break;
            case XEqualY: holds = nearlyEqual(x.value, y.value); break;
            default: holds = !nearlyEqual(x.value, y.value); break;
            }
            // A test that holds runs the next step, and one that fails skips it. The length comes
            // from the decoded program because a double takes two positions.
            const int next = pos + 1;
            pos = holds ? next : next + m_code.stepLength(next);
            m_lift = true;
            continue;
        }
        case Gto:
            if (!jumpTo(n, pos))
                return false;
            m_lift = true;
            continue;
        case Xeq:
            // The limit also keeps the write into m_returns inside its array.
            if (m_returnCount >= MaxReturns)
                return false;
            // A call at the last position has nothing to come back to, so no return is stored for
            // it.
            if (pos < last)
                m_returns[m_returnCount++] = pos + 1;
            if (!jumpTo(n, pos))
                return false;
            m_lift = true;
            continue;
        default:
            break;
        }
        if (!generalStep(op, pos))
            return false;
        // A position either sets the flag, clears it or leaves it as it was.
        const int rule = m_code.lifts[size_t(pos)];
        if (rule != DecodedProgram::LiftKept)
            m_lift = rule == DecodedProgram::LiftSet;
        ++pos;
    }
    return finish();
}

bool BlockProgram::Trace::finish()
{
    // The next row's pushes lift as this row's did only when the flag ends
    // set, as it does where a read ends the pass.
    if (!m_lift)
        return false;
    m_out.m_exits.push_back(snapshot());
    const double *registers = m_context.calculator->registers;
    for (int r = 0; r < Calculator::RegisterCount; ++r) {
        const RegisterState &s = m_registers[size_t(r)];
        // A register that is just read stays constant, and one stored before any read does not
        // depend on the row before; neither needs the test below.
        if (!s.readFirst || !s.written)
            continue;
        // Read before it is written: every way the pass ends must leave it
        // as the row found it.
        for (int level = 0; level <= readLevel(); ++level) {
            const RegisterWrite *lastWrite = nullptr;
            for (const RegisterWrite &w : m_out.m_registerWrites) {
                if (w.reg == r && w.level <= level)
                    lastWrite = &w;
            }
            // The last write within a given level must be a constant with the bits the register
            // had at compile time. Any other value would be seen by the next row, while the trace
            // folded the old one.
            if (lastWrite
                && !(lastWrite->value.kind == Ref::Uniform && sameBits(lastWrite->value.value, registers[r])))
                return false;
        }
    }
    // Buffers have to be handed out before the constants are filled in, since a slot has no buffer
    // index until then. Broadcast buffers are not reused, so one fill lasts for all blocks.
    if (!m_out.allocate())
        return false;
    // The constants' blocks are filled once.
    for (const auto &b : m_broadcasts) {
        std::vector<double> &buffer = m_out.m_buffers[size_t(m_out.m_slots[size_t(b.second)].buffer)];
        std::fill(buffer.begin(), buffer.end(), b.first);
    }
    return true;
}

// BlockProgram ----------------------------------------------------------------

std::unique_ptr<BlockProgram> BlockProgram::compile(const DecodedProgram &code, const Context &context)
{
    if (!context.calculator || !context.state)
        return nullptr;
    std::unique_ptr<BlockProgram> program(new BlockProgram);
    program->m_mode = context.mode;
    // The angles must be set before the trace runs, because constant operands are computed with
    // them on the way.
    program->m_angles = StepArithmetic::Angles(context.calculator->degrees);
    Trace trace(code, context, *program);
    if (!trace.run())
        return nullptr;
    return program;
}

BlockProgram::~BlockProgram() = default;

// Hands out buffers so that values with separate lifetimes share memory. Kept slots hold theirs to
// the end of the block; a computed slot gives its buffer back at its last use. In a chain where
// one step squares and the next takes the root, the root can go into the buffer of the square.
bool BlockProgram::allocate()
{
    const int slotCount = int(m_slots.size());
    // The slotCount whose values outlive the steps: what the stack, the
    // registers and the writes hold at the end of a pass.
    std::vector<bool> kept(size_t(slotCount), false);
    const auto keep = [&](const Ref &r) {
        if (r.kind == Ref::Vector)
            kept[size_t(r.index)] = true;
    };
    for (const Exit &e : m_exits) {
        for (const Ref &r : e.stack)
            keep(r);
    }
    for (const RegisterWrite &w : m_registerWrites)
        keep(w.value);
    for (const Store &s : m_stores)
        kept[size_t(s.slot)] = true;
    // Steps run in list order, so the highest step index that reads a slot is its last use; -1
    // means no step reads it.
    std::vector<int> lastUse(size_t(slotCount), -1);
    for (int i = 0; i < int(m_steps.size()); ++i) {
        for (int in : m_steps[size_t(i)].in) {
            if (in >= 0)
                lastUse[size_t(in)] = i;
        }
    }
    int buffers = 0;
    // Every slot but the computed ones holds its buffer throughout; the
    // inputs of a series are a vector of their own.
    for (int s = 0; s < slotCount; ++s) {
        if (m_slots[size_t(s)].kind != SlotKind::Computed && m_slots[size_t(s)].kind != SlotKind::Input)
            m_slots[size_t(s)].buffer = buffers++;
    }
    std::vector<int> free;
    for (int i = 0; i < int(m_steps.size()); ++i) {
        const Step &step = m_steps[size_t(i)];
        // An input that dies here gives its buffer to the output: every
        // loop reads a row's inputs before it writes the row.
        for (int k = 0; k < 4; ++k) {
            const int in = step.in[k];
            if (in < 0 || m_slots[size_t(in)].kind != SlotKind::Computed || kept[size_t(in)]
                || lastUse[size_t(in)] != i)
                continue;
            // A step may take the same slot twice, as in X times X. Its buffer must be freed once,
            // or two later values would be given the same memory.
            bool seen = false;
            for (int j = 0; j < k; ++j)
                seen = seen || step.in[j] == in;
            if (!seen)
                free.push_back(m_slots[size_t(in)].buffer);
        }
        for (int out : {step.out, step.out2}) {
            if (out < 0)
                continue;
            if (free.empty()) {
                m_slots[size_t(out)].buffer = buffers++;
            } else {
                m_slots[size_t(out)].buffer = free.back();
                free.pop_back();
            }
        }
        // An output that nobody reads or keeps is freed after both outputs have their buffers, so
        // the two results of a pair step never share one.
        for (int out : {step.out, step.out2}) {
            if (out >= 0 && !kept[size_t(out)] && lastUse[size_t(out)] < 0)
                free.push_back(m_slots[size_t(out)].buffer);
        }
    }
    if (buffers > MaxBuffers)
        return false;
    m_buffers.assign(size_t(buffers), std::vector<double>(size_t(BlockRows), 0.0));
    m_slotData.assign(size_t(slotCount), nullptr);
    for (int s = 0; s < slotCount; ++s) {
        // A read slot points at a buffer of its own until setReadValues() redirects it; an input
        // slot has none and is pointed at m_inputs below.
        if (m_slots[size_t(s)].buffer >= 0)
            m_slotData[size_t(s)] = m_buffers[size_t(m_slots[size_t(s)].buffer)].data();
    }
    if (m_inputSlot >= 0)
        m_slotData[size_t(m_inputSlot)] = m_inputs.data();
    return true;
}

bool BlockProgram::isCurrent(const Calculator &calculator) const
{
    // Checks what was folded into constants: the angle setting and the registers read before any
    // store. Registers that the pass stores first do not matter here.
    if (calculator.degrees != m_angles.degrees)
        return false;
    for (const RegisterRead &r : m_registerReads) {
        if (!sameBits(calculator.registers[r.reg], r.value))
            return false;
    }
    return true;
}

void BlockProgram::setReadValues(int read, const double *values)
{
    // The pointer is kept, not the values. It must cover the rows of the block from its first row
    // and stay valid through finishBlock(), which may still read from it.
    m_slotData[size_t(m_reads[size_t(read)].slot)] = values;
}

void BlockProgram::execute(int count, const std::uint8_t *levels)
{
    // The buffers hold BlockRows values, so a larger count is cut to that.
    const int n = std::max(0, std::min(count, int(BlockRows)));
    if (m_indexSlot >= 0) {
        double *index = m_buffers[size_t(m_slots[size_t(m_indexSlot)].buffer)].data();
        for (int i = 0; i < n; ++i)
            index[i] = double(m_firstIndex + i);
    }
    // The runs of rows whose pass gets to each level: a step computes for
    // them alone, as the rows whose pass ended before it compute nothing
    // (their values would be whatever the column held, and some functions
    // take long over such values).
    std::vector<std::vector<std::pair<int, int>>> &runs = m_runs;
    // Clearing the inner lists keeps their memory for the next block, but the runs have to be
    // found again because the levels are new.
    for (auto &r : runs)
        r.clear();
    for (const Step &step : m_steps) {
        // Without levels all rows run to the end, and level 0 is reached by each row, so both
        // cases take the whole block at once.
        if (!levels || step.level == 0) {
            runStep(step, 0, n);
            continue;
        }
        if (runs.size() <= size_t(step.level))
            runs.resize(size_t(step.level) + 1);
        std::vector<std::pair<int, int>> &live = runs[size_t(step.level)];
        if (live.empty()) {
            // Levels 2 2 0 1 2 give the runs 0 to 2 and 4 to 5 for level 2, and 0 to 2 and 3 to 5
            // for level 1, with the end not included.
            for (int i = 0; i < n;) {
                while (i < n && levels[i] < step.level)
                    ++i;
                const int begin = i;
                while (i < n && levels[i] >= step.level)
                    ++i;
                if (i > begin)
                    live.push_back({begin, i});
            }
            // An empty run marks the level as searched, so later steps of that level do not search
            // again; runStep() does nothing for it.
            if (live.empty())
                live.push_back({0, 0});
        }
        for (const auto &run : live)
            runStep(step, run.first, run.second - run.first);
    }
}

void BlockProgram::runStep(const Step &step, int begin, int n)
{
    if (n <= 0)
        return;
    const SA::Angles &angles = m_angles;
    {
        // Inputs go through m_slotData because a read slot may point at memory outside the
        // buffers; outputs are computed slots and go straight to their buffer. An unused input is
        // null.
        const auto from = [this, begin](int slot) {
            return slot >= 0 ? m_slotData[size_t(slot)] + begin : nullptr;
        };
        const double *a = from(step.in[0]);
        const double *b = from(step.in[1]);
        const double *c = from(step.in[2]);
        const double *d = from(step.in[3]);
        double *out = m_buffers[size_t(m_slots[size_t(step.out)].buffer)].data() + begin;
        std::uint8_t *failed = step.flag >= 0 ? m_flags[size_t(step.flag)].data() + begin : nullptr;
        switch (step.kernel) {
        case Plus: binaryLoop<Plus>(n, a, b, out); break;
        case Minus: binaryLoop<Minus>(n, a, b, out); break;
        case Times: binaryLoop<Times>(n, a, b, out); break;
        case Divide: binaryLoop<Divide>(n, a, b, out); break;
        case YPowerX: binaryLoop<YPowerX>(n, a, b, out); break;
        case Mod: binaryLoop<Mod>(n, a, b, out); break;
        case Abs: unaryLoop<Abs>(n, a, out, angles); break;
        case Square: unaryLoop<Square>(n, a, out, angles); break;
        case Sqrt: unaryLoop<Sqrt>(n, a, out, angles); break;
        case Log: unaryLoop<Log>(n, a, out, angles); break;
        case Ln: unaryLoop<Ln>(n, a, out, angles); break;
        case Exp: unaryLoop<Exp>(n, a, out, angles); break;
        case TenPowerX: unaryLoop<TenPowerX>(n, a, out, angles); break;
        case ToDeg: unaryLoop<ToDeg>(n, a, out, angles); break;
        case ToRad: unaryLoop<ToRad>(n, a, out, angles); break;
        case Cos: unaryLoop<Cos>(n, a, out, angles); break;
        case Sin: unaryLoop<Sin>(n, a, out, angles); break;
        case Tan: unaryLoop<Tan>(n, a, out, angles); break;
        case InvCos: unaryLoop<InvCos>(n, a, out, angles); break;
        case InvSin: unaryLoop<InvSin>(n, a, out, angles); break;
        case InvTan: unaryLoop<InvTan>(n, a, out, angles); break;
        case Reciprocal: unaryLoop<Reciprocal>(n, a, out, angles); break;
        case ChangeSign: unaryLoop<ChangeSign>(n, a, out, angles); break;
        case Int: unaryLoop<Int>(n, a, out, angles); break;
        case Frac: unaryLoop<Frac>(n, a, out, angles); break;
        case Norm: unaryLoop<Norm>(n, a, out, angles); break;
        case INorm: unaryLoop<INorm>(n, a, out, angles); break;
        case Erf: flaggedLoop(n, a, out, failed, SA::errorFunctionStep); break;
        case Erfc: flaggedLoop(n, a, out, failed, SA::complementaryErrorFunctionStep); break;
        case Factorial: flaggedLoop(n, a, out, failed, SA::factorialStep); break;
        case Bool: {
            const int comparison = step.param;
            for (int i = 0; i < n; ++i) {
                bool defined = false;
                out[i] = SA::booleanOf(comparison, a[i], b[i], defined);
            }
            break;
        }
        case IfElse:
            for (int i = 0; i < n; ++i)
                out[i] = SA::ifElse(a[i], b[i], c[i]);
            break;
        case RectToPolar:
        case PolarToRect: {
            double *out2 = m_buffers[size_t(m_slots[size_t(step.out2)].buffer)].data() + begin;
            for (int i = 0; i < n; ++i) {
                // Both results are held in locals until the row's inputs have been read, since
                // either output may share its buffer with an input.
                double nx = 0.0;
                double ny = 0.0;
                if (step.kernel == RectToPolar)
                    SA::rectToPolar(a[i], b[i], angles, nx, ny);
                else
                    SA::polarToRect(a[i], b[i], angles, nx, ny);
                out[i] = nx;
                out2[i] = ny;
            }
            break;
        }
        default:
            // The probability steps.
            for (int i = 0; i < n; ++i) {
                bool err = false;
                out[i] = SA::probability(step.kernel, a[i], b[i], c[i], d[i], err);
                failed[i] = err ? 1 : 0;
            }
            break;
        }
    }
}

double BlockProgram::valueAt(const Ref &ref, int row) const
{
    // Takes a constant or a slot. A level left by an earlier row has no value here, so callers
    // follow it back first.
    return ref.kind == Ref::Uniform ? ref.value : m_slotData[size_t(ref.index)][row];
}

// Must come after execute() for the same rows and levels, as it reads the slots and flags that
// execute() filled. A null levels pointer means that each row completed its pass.
void BlockProgram::finishBlock(Calculator &calculator, ProgramRunState &state, const std::uint8_t *levels, int count,
                               bool lastRowOnly) const
{
    if (count <= 0)
        return;
    const int full = fullLevel();
    const auto levelOf = [levels, full](int i) { return levels ? int(levels[i]) : full; };

    // The stack: each level after the last row, followed back through the
    // rows to the row that put it there, or to the stack before the block.
    CStackElement *cells[StackDepth];
    // Collects the elements in stack order from the present top, so cells[0] is X before the
    // block.
    CStackElement *e = calculator.top;
    for (int q = 0; q < StackDepth; ++q) {
        cells[q] = e;
        e = e->next;
    }
    // Each row moves the top by its exit's amount, and the moves add up around the ring. The sum
    // says which element would be on top had the rows run one by one.
    qint64 shift = 0;
    if (levels) {
        for (int i = 0; i < count; ++i)
            shift += m_exits[size_t(levelOf(i))].top;
    } else {
        shift = qint64(count) * m_exits[size_t(full)].top;
    }
    const int end = int(shift % StackDepth);
    double values[StackDepth];
    int from[StackDepth];
    bool open[StackDepth];
    int left = StackDepth;
    for (int j = 0; j < StackDepth; ++j) {
        // from[j] is the level, in the row being looked at, that final level j came from; open[j]
        // stays true until a row that made the value is found.
        from[j] = j;
        open[j] = true;
    }
    if (!levels) {
        // Every row ends as the full pass: each level's maker is known.
        const Exit &exit = m_exits[size_t(full)];
        for (int j = 0; j < StackDepth && !exit.unchanged; ++j) {
            // With one pushed value per row and a single row, X comes from row 0, while Y would
            // need a row before the block; that level is followed to the old X instead.
            const int back = exit.madeBack[size_t(j)];
            if (back >= 0 && back < count) {
                values[j] = valueAt(exit.made[size_t(j)], count - 1 - back);
                open[j] = false;
            } else {
                // Goes back one row per turn and stops early at a level that is its own source, as
                // further rows would not change it.
                for (int i = 0; i < count && exit.source[size_t(from[j])].index != from[j]; ++i)
                    from[j] = exit.source[size_t(from[j])].index;
            }
        }
        // All levels are settled here, so the walk over the rows below is skipped.
        left = 0;
    }
    for (int i = count - 1; i >= 0 && left > 0; --i) {
        const int level = levelOf(i);
        const Exit &exit = m_exits[size_t(level)];
        if (exit.unchanged)
            continue;
        bool moved = false;
        for (int j = 0; j < StackDepth; ++j) {
            if (!open[j])
                continue;
            // A reference to an earlier level moves the search to the row before; anything else is
            // the value itself, and the level is closed.
            const Ref &r = exit.source[size_t(from[j])];
            if (r.kind == Ref::Initial) {
                moved |= r.index != from[j];
                from[j] = r.index;
            } else {
                values[j] = valueAt(r, i);
                open[j] = false;
                --left;
                moved = true;
            }
        }
        // A row that left every open level where it was: the rows before
        // it that end the same way leave them too.
        if (!moved) {
            while (i > 0 && levelOf(i - 1) == level)
                --i;
        }
    }
    // Levels still open are read from the old stack. This has to finish before the next loop,
    // which overwrites the same elements.
    for (int j = 0; j < StackDepth; ++j) {
        if (open[j])
            values[j] = cells[from[j]]->value;
    }
    for (int j = 0; j < StackDepth; ++j)
        cells[(end + j) % StackDepth]->value = values[j];
    calculator.top = cells[end];

    // The registers: the last row that wrote each one, with the last write
    // its pass reached.
    const int writes = int(m_registerWrites.size());
    for (int w = 0; w < writes; ++w) {
        const RegisterWrite &first = m_registerWrites[size_t(w)];
        bool earlier = false;
        for (int k = 0; k < w && !earlier; ++k)
            earlier = m_registerWrites[size_t(k)].reg == first.reg;
        // A register is handled once, at its first write, which also has the lowest level of all
        // its writes.
        if (earlier)
            continue;
        int row = count - 1;
        while (row >= 0 && levelOf(row) < first.level)
            --row;
        if (row < 0)
            continue;
        const RegisterWrite *reached = &first;
        // The list is in pass order, so the last match is the write that counts. If the last row
        // stopped between two stores to a register, it leaves the first store's value, even where
        // an earlier row got to the second.
        for (int k = w + 1; k < writes; ++k) {
            const RegisterWrite &later = m_registerWrites[size_t(k)];
            if (later.reg == first.reg && later.level <= levelOf(row))
                reached = &later;
        }
        calculator.registers[first.reg] = valueAt(reached->value, row);
    }

    // Test flag 0 of a failed function.
    for (const FlagRaise &raise : m_flagRaises) {
        for (int i = lastRowOnly ? count - 1 : 0; i < count; ++i) {
            // The level is tested first: a row that stopped earlier was not computed, and its flag
            // may date from another block. The test flag is set here but not cleared.
            if (levelOf(i) >= raise.level && (raise.flag < 0 || m_flags[size_t(raise.flag)][size_t(i)])) {
                state.testFlags[0] = true;
                break;
            }
        }
    }
}

void BlockProgram::registerValues(const Calculator &calculator, int r, int count, double *out, int stride) const
{
    // No levels are passed, so the last write in the list is taken for every row; this fits passes
    // that ran to the end. A register without a write gives the input of a series for register 0,
    // and otherwise what the calculator holds.
    const RegisterWrite *last = nullptr;
    for (const RegisterWrite &w : m_registerWrites) {
        if (w.reg == r)
            last = &w;
    }
    // Values are placed stride apart, so several registers can be interleaved in one array.
    for (int i = 0; i < count; ++i) {
        if (last)
            out[size_t(i) * size_t(stride)] = valueAt(last->value, i);
        else if (r == 0 && m_inputSlot >= 0)
            out[size_t(i) * size_t(stride)] = m_inputs[size_t(i)];
        else
            out[size_t(i) * size_t(stride)] = calculator.registers[r];
    }
}
