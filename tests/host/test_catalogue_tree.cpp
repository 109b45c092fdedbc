// The catalogue's tree as the file centre and the download manager show it:
// a node per country with its regions beneath, in the catalogue's order,
// each with the folder picture, editable where the tree is the editor's.
#include "host/shared/qov_catalogue.h"
#include "host/shared/qov_file_list.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>

TEST(CatalogueTree, ANodePerCountryAndRegionInTheCatalogueOrder)
{
    // Three countries of their own (Ireland with two regions, one with a name beyond a to z and no
    // regions, Italy with one), then 500 more with one region each: 503 top-level nodes expected.
    Lotto_DBase_Catalogue catalogue = {
        {"Ireland", {{"Dublin", {{"/d/a.qvx", ""}}}, {"Cork", {}}}, {{"/d/i.qvx", ""}}},
        {"\xC3\x89"
         "cosse",
         {},
         {}},
        {"Italy", {{"Roma", {}}}, {}},
    };
    for (int n = 0; n < 500; ++n)
        catalogue.push_back({"Country " + std::to_string(n), {{"North", {}}}, {}});
    // Each mode fills a new tree, so nothing of the editable run reaches the read-only one.
    for (bool editable : {true, false}) {
        SCOPED_TRACE(editable ? "editable" : "read-only");
        QTreeWidget tree;
        qov_file_list::Set_Up_Tree(tree);
        // A node left from before: since the count must equal the catalogue's size afterwards,
        // Fill_Tree has to drop what the tree already held rather than add to it.
        tree.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("left from before")}));
        qov_file_list::Fill_Tree(tree, catalogue, editable);
        ASSERT_EQ(tree.topLevelItemCount(), static_cast<int>(catalogue.size()));
        // The first country's icon key is the reference: every node, country or region, must carry
        // the same picture.
        const qint64 icon = tree.topLevelItem(0)->icon(0).cacheKey();
        EXPECT_FALSE(tree.topLevelItem(0)->icon(0).isNull());
        for (int c = 0; c < tree.topLevelItemCount(); ++c) {
            const QTreeWidgetItem* country = tree.topLevelItem(c);
            const Lotto_DBase_File_Country_Framework& expected = catalogue[static_cast<std::size_t>(c)];
            ASSERT_EQ(country->text(0), qov_file_list::From_Name(expected.Name)) << c;
            ASSERT_EQ(country->childCount(), static_cast<int>(expected.Regions.size())) << expected.Name;
            // Runs one step past childCount: r 0 checks the country node itself, r above 0 checks
            // region r-1; for Ireland r is 0, 1 and 2.
            for (int r = 0; r <= country->childCount(); ++r) {
                const QTreeWidgetItem* node = r == 0 ? country : country->child(r - 1);
                if (r > 0)
                    EXPECT_EQ(node->text(0), qov_file_list::From_Name(expected.Regions[r - 1].Name));
                EXPECT_EQ(node->data(0, qov_file_list::Picture_Role).toInt(), qov_file_list::Picture_Node);
                EXPECT_EQ(node->icon(0).cacheKey(), icon);
                EXPECT_EQ(node->flags().testFlag(Qt::ItemIsEditable), editable);
                EXPECT_TRUE(node->flags().testFlag(Qt::ItemIsSelectable));
            }
        }
        const QTreeWidgetItem* country = tree.topLevelItem(0);
        // Cork is the second child of Ireland, the first country, so its position is country 0,
        // region 1.
        EXPECT_EQ(qov_file_list::Position_Of(tree, country->child(1)).Country, 0);
        EXPECT_EQ(qov_file_list::Position_Of(tree, country->child(1)).Region, 1);
    }
}
