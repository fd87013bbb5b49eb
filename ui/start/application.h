#pragma once
// The application object of the window run: hands an exception that escapes
// an event handler to the crash handler instead of letting it tear through
// Qt's event loop.

#include <QtWidgets/QApplication>

namespace pyrax {

class TPyraxApplication : public QApplication {
    Q_OBJECT
public:
    TPyraxApplication(int& argc, char** argv);

    // QApplication::notify inside a guard: an escaping exception goes to the
    // crash handler; after "continue" the event counts as not handled.
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace pyrax
