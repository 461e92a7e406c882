/*
 * GoogleTest looks up PrintTo(value, stream) by the type of the value, so the overloads stand in
 * the global namespace beside the types they print. The enum overloads get their words from
 * wordFor, and the two struct overloads join those words with names printed by the QString
 * overload into one line. UndoRefusal writes its words straight to the stream.
 */
#pragma once

// How a failing test prints names, texts and the engine's results: as words, not as
// `{ 'f' (102, 0x66), … }`, an address or `8-byte object <…>`. Included by every test program
// (through TestSupport.h where it builds a window), so that each value prints the same way in
// every test.

#include "batch/BatchRunner.h"
#include "batch/UndoService.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <ostream>

// Bytes on disk: printable ASCII as it is, every other byte as \xNN.
inline void PrintTo(QByteArrayView bytes, std::ostream* os) {
    *os << '"';
    // Quotes and backslashes are escaped too, so the closing quote and each \x stay unambiguous.
    // The byte 0xE9 prints as \xe9: its high half 14 picks 'e', its low half 9 picks '9'.
    for (char c : bytes) {
        // Where char is signed, a byte from 0x80 up is negative and would index before the start
        // of the hex table.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\') {
            *os << c;
        } else {
            static const char hex[] = "0123456789abcdef";
            *os << "\\x" << hex[u >> 4] << hex[u & 15];
        }
    }
    *os << '"';
}
// GoogleTest's own template matches a QByteArray exactly and would win over a conversion to
// QByteArrayView, so this type needs its own overload.
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    PrintTo(QByteArrayView(bytes), os);
}

// Written as UTF-8 with nothing escaped, unlike the bytes above.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// The switch has no default, so a compiler can warn when an enumerator lacks its word. The return
// after it serves values outside the enumerators.
inline const char* wordFor(BatchAction action) {
    switch (action) {
    case BatchAction::Rename:
        return "Rename";
    case BatchAction::MoveToTrash:
        return "MoveToTrash";
    case BatchAction::RenameBack:
        return "RenameBack";
    case BatchAction::RestoreFromTrash:
        return "RestoreFromTrash";
    case BatchAction::RenameAgain:
        return "RenameAgain";
    case BatchAction::TrashAgain:
        return "TrashAgain";
    }
    return "BatchAction(?)";
}
inline void PrintTo(BatchAction action, std::ostream* os) {
    *os << wordFor(action);
}

inline const char* wordFor(ItemEvent::Step step) {
    switch (step) {
    case ItemEvent::Starting:
        return "Starting";
    case ItemEvent::Done:
        return "Done";
    case ItemEvent::Failed:
        return "Failed";
    }
    return "Step(?)";
}
inline void PrintTo(ItemEvent::Step step, std::ostream* os) {
    *os << wordFor(step);
}

inline const char* wordFor(BatchEnd::Outcome outcome) {
    switch (outcome) {
    case BatchEnd::Completed:
        return "Completed";
    case BatchEnd::Stopped:
        return "Stopped";
    case BatchEnd::EndedWithFailures:
        return "EndedWithFailures";
    case BatchEnd::NothingToDo:
        return "NothingToDo";
    }
    return "Outcome(?)";
}
inline void PrintTo(BatchEnd::Outcome outcome, std::ostream* os) {
    *os << wordFor(outcome);
}

// A failed rename reads: Failed Rename #2/5 "a.jpg" -> "b.jpg" errno 13, stops. The index is
// printed as the event holds it.
inline void PrintTo(const ItemEvent& event, std::ostream* os) {
    *os << wordFor(event.step) << ' ' << wordFor(event.action) << " #" << event.index << '/'
        << event.count << ' ';
    PrintTo(event.name, os);
    if (!event.newName.isEmpty()) {
        *os << " -> ";
        PrintTo(event.newName, os);
    }
    // The error number and the stop mark are printed for the Failed step alone.
    if (event.step == ItemEvent::Failed)
        *os << " errno " << event.error << (event.stopsHere ? ", stops" : "");
}

inline void PrintTo(const BatchEnd& end, std::ostream* os) {
    *os << wordFor(end.action) << ' ' << wordFor(end.outcome);
    if (!end.firstFailed.isEmpty()) {
        *os << ", first failed ";
        PrintTo(end.firstFailed, os);
    }
}

// Each case returns, so the last line is reached only by a value that has no case here.
inline void PrintTo(UndoRefusal why, std::ostream* os) {
    switch (why) {
    case UndoRefusal::NothingToUndo:
        *os << "NothingToUndo";
        return;
    case UndoRefusal::NothingToRedo:
        *os << "NothingToRedo";
        return;
    case UndoRefusal::JournalDamaged:
        *os << "JournalDamaged";
        return;
    case UndoRefusal::JournalNotOwn:
        *os << "JournalNotOwn";
        return;
    case UndoRefusal::JournalUnreadable:
        *os << "JournalUnreadable";
        return;
    case UndoRefusal::FolderGone:
        *os << "FolderGone";
        return;
    }
    *os << "UndoRefusal(?)";
}
