select strArtTitle, intArtId from tArticle order by intArtId
