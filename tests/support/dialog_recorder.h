// Answers the windows' dialogs instead of a human: records every message shown and answers
// every file dialog with `fileAnswer` ("" cancels it), every question with `answer`.
#pragma once

#include "widgets/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace cardan::fixtures {

class DialogRecorder {
  public:
    QList<dialogs::ShownMessage> messages;
    QList<dialogs::FileRequest> fileRequests;
    QString fileAnswer;
    QList<dialogs::Question> questions;
    dialogs::Answer answer = dialogs::Answer::Cancel;

    DialogRecorder() { install(); }
    // Answers again after the real dialogs were let up for a while.
    void install() {
        dialogs::setResponder({[this](const dialogs::ShownMessage& m) { messages << m; },
                               [this](const dialogs::FileRequest& r) {
                                   fileRequests << r;
                                   return fileAnswer;
                               },
                               [this](const dialogs::Question& q) {
                                   questions << q;
                                   return answer;
                               }});
    }
    ~DialogRecorder() { dialogs::clearResponder(); }
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    // The texts shown, in order, and forgetting them.
    QStringList texts() const {
        QStringList shown;
        for (const dialogs::ShownMessage& m : messages)
            shown << m.text;
        return shown;
    }
    QStringList takeTexts() {
        const QStringList shown = texts();
        messages.clear();
        return shown;
    }
};

} // namespace cardan::fixtures
