#pragma once
// TABLE_ROWS(row, Panel, a, b, c) writes row(Panel, a) row(Panel, b) row(Panel, c): the panels' member
// and selector tables list each layout name once, and the row macro spells it both as the name
// the layout uses and as the panel's member of that name.
#define TABLE_ROWS(row, Panel, ...) __VA_OPT__(TABLE_ROWS_EXPAND(TABLE_ROWS_NEXT(row, Panel, __VA_ARGS__)))

#define TABLE_ROWS_PARENS ()
#define TABLE_ROWS_EXPAND(...) TABLE_ROWS_X3(TABLE_ROWS_X3(TABLE_ROWS_X3(TABLE_ROWS_X3(__VA_ARGS__))))
#define TABLE_ROWS_X3(...) TABLE_ROWS_X2(TABLE_ROWS_X2(TABLE_ROWS_X2(TABLE_ROWS_X2(__VA_ARGS__))))
#define TABLE_ROWS_X2(...) TABLE_ROWS_X1(TABLE_ROWS_X1(TABLE_ROWS_X1(TABLE_ROWS_X1(__VA_ARGS__))))
#define TABLE_ROWS_X1(...) __VA_ARGS__
#define TABLE_ROWS_NEXT(row, Panel, first, ...) \
    row(Panel, first) __VA_OPT__(TABLE_ROWS_AGAIN TABLE_ROWS_PARENS(row, Panel, __VA_ARGS__))
#define TABLE_ROWS_AGAIN() TABLE_ROWS_NEXT
