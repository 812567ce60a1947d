#pragma once
// A book for the tests that open every window of the main menu.

class FreshAccountSet;

// A small book whose texts are as long as a clerk's get: long unit and goods
// names, ten-character document numbers, today's dates and six-figure
// amounts, on every kind of stock document (audited) and voucher; operator
// 001 logged in, the main menu built and the settings read. With
// `shortUnitNames` the units are named in a few characters.
void longTextBook(FreshAccountSet& set, bool shortUnitNames = false);
