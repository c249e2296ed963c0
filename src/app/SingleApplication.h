#pragma once

#include <QApplication>

// The application base that keeps one primary instance per user. For now
// every instance is the primary one.
class SingleApplication : public QApplication
{
    Q_OBJECT
public:
    SingleApplication(int &argc, char **argv);
    ~SingleApplication() override;

    bool isPrimary() const { return true; }
    bool isSecondary() const { return false; }
};
