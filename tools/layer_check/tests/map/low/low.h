/*
 * TLowWin opens without a semicolon, so DeclaresClass counts it as declared.
 */
#pragma once
class TLowWin {
};
