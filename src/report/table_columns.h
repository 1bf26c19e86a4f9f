// The columns of a report table, each listed once with its heading, its width and how
// a row fills it; the heading line, the line of dashes under it and every row are made
// from the same list, so that a column's width is written in one place.
//
// A heading is right-aligned in its column, its dashes as long as the heading; a cell
// function receives the column's width and gives the cell's text (a cell may give ""
// where the row ends early, or a text of its own width where the table says so).
#pragma once

#include <cstring>
#include <span>
#include <string>

#include "core/format.h"

template <class Row>
struct TableColumn {
    const char* heading;
    int width;
    std::string (*cell)(const Row& row, int width);
};

// The heading line; firstHeading, when given, stands in the first column in place of
// its own heading (a table whose first column is named by what its rows hold).
template <class Row>
std::string columnHeadings(std::span<const TableColumn<Row>> columns, const char* firstHeading = nullptr)
{
    std::string line;
    for (std::size_t i = 0; i < columns.size(); ++i)
        line += formatText(i == 0 && firstHeading ? firstHeading : columns[i].heading, columns[i].width);
    return line;
}

template <class Row>
std::string columnDashes(std::span<const TableColumn<Row>> columns, const char* firstHeading = nullptr)
{
    std::string line;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const char* heading = i == 0 && firstHeading ? firstHeading : columns[i].heading;
        line += formatText(std::string(std::strlen(heading), '-'), columns[i].width);
    }
    return line;
}

template <class Row>
std::string columnCells(std::span<const TableColumn<Row>> columns, const Row& row)
{
    std::string line;
    for (const TableColumn<Row>& c : columns) line += c.cell(row, c.width);
    return line;
}
