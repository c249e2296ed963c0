#pragma once

#include <QString>
#include <QVector>

// The names that the date, time and number format controls offer, in menu
// order; each call returns a new list of the menu texts.
QVector<QString> dateFormatNames();
QVector<QString> monthDayYearNames();
QVector<QString> monthDayYearTimeNames();
QVector<QString> dayMonthYearNames();
QVector<QString> dayMonthYearTimeNames();
QVector<QString> yearMonthDayNames();
QVector<QString> yearMonthDayTimeNames();
QVector<QString> timeFormatNames();
QVector<QString> notationNames();
QVector<QString> exponentStyleNames();
// "0" to "16".
QVector<QString> digitChoiceList();
