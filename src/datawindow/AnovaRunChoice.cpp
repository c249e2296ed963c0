/*
 * Maps the test family, the column counts and the repeated setting to one outcome, a refusal or a
 * run. Within a family the checks are made in order and the first that fails decides the message.
 * Nothing is kept between calls.
 */
#include "datawindow/AnovaRunChoice.h"

namespace {

// Leaves design and entry at None, just as run leaves message at 0, so the message alone tells the
// two outcomes apart.
AnovaRunChoice refusal(int message)
{
    AnovaRunChoice choice;
    choice.message = message;
    return choice;
}

AnovaRunChoice run(AnovaDesign design, AnovaRunChoice::Entry entry)
{
    AnovaRunChoice choice;
    choice.design = design;
    choice.entry = entry;
    return choice;
}

} // namespace

AnovaRunChoice AnovaRunChoice::choose(AnovaTestFamily family, int factors, int dependents, bool repeated)
{
    switch (family) {
    case AnovaTestFamily::Variance:
        if (factors <= 0) {
            if (dependents < 2)
                return refusal(MoreThanOneVariable);
            return run(repeated ? AnovaDesign::OneWayRepeated : AnovaDesign::OneWay, Entry::ByColumns);
        }
        if (factors == 1) {
            if (dependents <= 0)
                return refusal(OneOrMoreDependents);
            // One response column: the engine runs it without repeated
            // measures, whatever the box says.
            if (dependents == 1)
                return run(AnovaDesign::OneWay, Entry::ByFactors);
            // Several dependent columns are the levels of B, so the setting counts here: one
            // factor and three dependents with repeated give TwoWayRepeatedB.
            return run(repeated ? AnovaDesign::TwoWayRepeatedB : AnovaDesign::TwoWay, Entry::ByFactors);
        }
        if (dependents <= 0)
            return refusal(OneDependent);
        if (dependents > 1)
            return refusal(OnlyOneDependent);
        // The repeated setting has no effect with two factor columns.
        return run(AnovaDesign::TwoWay, Entry::ByFactors);
    case AnovaTestFamily::KruskalWallis:
        if (factors <= 0) {
            if (dependents < 2)
                return refusal(OneOrMoreDependents);
            return run(AnovaDesign::KruskalWallis, Entry::ByColumns);
        }
        if (dependents <= 0)
            return refusal(OneOrMoreDependents);
        if (factors > 1 || dependents > 1)
            return refusal(OneFactorOneDependent);
        return run(AnovaDesign::KruskalWallis, Entry::ByFactors);
    case AnovaTestFamily::Friedman: {
        // Neither factors nor repeated is looked at for this family.
        if (dependents < 3)
            return refusal(ThreeOrMoreVariables);
        AnovaRunChoice choice = run(AnovaDesign::Friedman, Entry::ByColumns);
        choice.forceRepeated = true;
        return choice;
    }
    }
    // Reached only by a family value outside the three cases, each of which returns by itself.
    return refusal(MoreThanOneVariable);
}
