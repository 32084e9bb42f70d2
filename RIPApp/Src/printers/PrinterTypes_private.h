#pragma once
// What a printer type tells the registry of itself.

class PrinterType;

// Removes the type's entry when the registry holds it under its device name;
// another type registered under that name keeps its entry.
void forget_printer_type(PrinterType& type);
