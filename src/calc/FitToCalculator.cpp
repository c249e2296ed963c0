#include "calc/FitToCalculator.h"

#include "calc/Calculator.h"
#include "calc/FormulaServices.h"
#include "calc/GeneralFitCompiler.h"
#include "data/ColumnCurveFit.h"
#include "fit/FitKinds.h"
#include "fit/FitRecordBounds.h"
#include "fit/GeneralFitTable.h"

namespace {

constexpr int ParameterCount = 9;
constexpr int ChiSquareIndex = 9;
constexpr int RIndex = 10;
constexpr int ChiSquareRegister = 0;

} // namespace

void copyFitToCalculator(Calculator &calculator, const ColumnCurveFit &fit, const GeneralFitTable &library)
{
    using FitRecordBounds::coefficient;
    if (FitKind::isStandard(fit.kind)) {
        for (int k = 0; k <= ParameterCount; ++k)
            calculator.registers[k] = coefficient(fit, k);
    } else if (library.isSlotUsed(fit.generalFitIndex())) {
        // A library read from a file knows its fits' parameters only once
        // they are compiled.
        GeneralFit entry = library.entryOfSlot(fit.generalFitIndex());
        prepareGeneralFit(entry);
        const quint32 mask = entry.parameterMask;
        int packed = 0;
        for (int k = 1; k <= ParameterCount; ++k) {
            if (mask & (1u << k))
                calculator.registers[k] = coefficient(fit, packed++);
        }
        calculator.registers[ChiSquareRegister] = coefficient(fit, ChiSquareIndex);
    }
    calculator.top->value = coefficient(fit, RIndex);
    calculator.announceStackModified();
}

void copyFitToCalculator(const ColumnCurveFit &fit, const GeneralFitTable &library)
{
    if (Calculator *calculator = formulaCalculator())
        copyFitToCalculator(*calculator, fit, library);
}
