delete from tArticle where intArtId = ?
