#pragma once

#include <QAbstractListModel>
#include <QBitArray>

// The results list: one row per generated article, "Article 1" for row 0 and
// so on, each with a check box that marks the article for saving. Row r stands
// for element r of SpunArticles; the rows are the elements that existed when
// the list was last filled.
//
// A spin can leave 100,000 articles, so nothing is kept per row but its tick:
// the texts are made when the view asks for the rows it shows.
class ArticleListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ArticleListModel(QObject* parent = nullptr);

    // "Article " and the item number (counted from 1), as the article's file is named.
    static QString itemText(int item);

    // Replaces every row by `count` rows, all ticked or all clear.
    void fill(int count, bool checked);
    void clear();
    int count() const { return m_count; }

    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    void setAllChecked(bool checked);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int m_count = 0;
    QBitArray m_checked;
};
