#pragma once

// The error report every command ends in, and the two ways of running work
// under it.

#include "documents/undo_step.h"
#include "platform/run_error.h"

#include <exception>

// Shows "A critical-error has occured." with the error's number and text,
// restores the pointer and enables the main window. Never ends the program.
// A file too large to read (platform::fs::FileTooBig) gets the refusal
// "The file (" + path + ") is to big for Tagsmith." instead.
void ReportError(const platform::RunError &error);
// For errors that are not run-time errors (out of memory...): number 7 or 5.
void ReportError(const std::exception &error);

// Runs a command handler: any error it raises goes to ReportError and the
// command ends there. Whatever it changes in a page is one undo step.
template <typename F> void RunCommand(F &&command)
{
    const CommandUndoStep oneUndoStep;
    try {
        command();
    } catch (const platform::RunError &error) {
        ReportError(error);
    } catch (const std::exception &error) {
        ReportError(error);
    }
}

// Runs display-only work: errors are ignored.
template <typename F> void IgnoreErrors(F &&work)
{
    try {
        work();
    } catch (...) {
    }
}
