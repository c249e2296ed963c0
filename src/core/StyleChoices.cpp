#include "core/StyleChoices.h"

#include <iterator>

namespace {

template <typename T, std::size_t N>
QVector<T> fromTable(const T (&table)[N])
{
    return QVector<T>(std::begin(table), std::end(table));
}

const StyleChoice kMarkerSizes[] = {
    {356, 0}, {357, 1}, {358, 2}, {359, 3}, {360, 6}, {361, 9}, {362, 12},
    {363, 15}, {364, 18}, {365, 21}, {366, 24}, {367, 27}, {368, 30},
};

const StyleChoice kFontSizes[] = {
    {323, 8}, {324, 9}, {325, 10}, {326, 12}, {327, 14},
    {328, 18}, {329, 20}, {330, 24}, {331, 28}, {332, 32},
};

const StyleChoice kFixedCounts[] = {
    {468, 2}, {469, 3}, {470, 4}, {471, 5}, {472, 6},
    {473, 10}, {474, 15}, {475, 20}, {476, 30}, {477, 50},
};

const StyleChoice kEveryNth[] = {
    {492, 2}, {493, 3}, {494, 4}, {495, 5}, {496, 10}, {497, 20},
    {498, 30}, {499, 50}, {500, 100}, {501, 200}, {502, 500}, {503, 1000},
};

const StyleChoice kPercentOfData[] = {
    {480, 5}, {481, 10}, {482, 20}, {483, 50}, {484, 100}, {485, 200},
    {486, 300}, {487, 500}, {488, 1000}, {489, 2000}, {490, 3000}, {491, 5000},
};

const ProbabilityTick kProbabilityTicks[] = {
    {691, 0.001}, {692, 0.01}, {693, 0.1}, {694, 1}, {695, 5}, {696, 10},
    {697, 20}, {698, 30}, {699, 50}, {700, 70}, {701, 80}, {702, 90},
    {703, 95}, {704, 99}, {705, 99.9}, {706, 99.99}, {707, 99.999},
};

} // namespace

QVector<StyleChoice> markerSizeChoices()
{
    return fromTable(kMarkerSizes);
}

QVector<StyleChoice> fontSizeChoices()
{
    return fromTable(kFontSizes);
}

QVector<StyleChoice> everyNthChoices()
{
    return fromTable(kEveryNth);
}

QVector<StyleChoice> markerNumberChoices()
{
    QVector<StyleChoice> choices;
    choices.reserve(2 + int(std::size(kFixedCounts)));
    choices.append({518, -1});   // "N"
    choices.append({519, -2});   // "All"
    for (const StyleChoice &c : kFixedCounts)
        choices.append(c);
    return choices;
}

QVector<StyleChoice> fixedCountChoices()
{
    return fromTable(kFixedCounts);
}

QVector<StyleChoice> percentOfDataChoices()
{
    return fromTable(kPercentOfData);
}

QVector<ProbabilityTick> probabilityTickChoices()
{
    return fromTable(kProbabilityTicks);
}
